#pragma once
// What the I/O cells of all three chip models share, so that node records and wires can hold any
// of them: an input pin (port 0) and an output pin (port 1) with the device rectangles drawing
// gave them, and two click areas, A and B, that the user toggles the cell's elements with.

#include <array>
#include <cstdint>

#include "quor/model/dc/deviceGeometry.h"
#include "quor/model/placed/PlacedObject.h"

namespace quor {

class CCanvas;

class IOCellBase : public PlacedObject {
 public:
  explicit IOCellBase(CCanvas& canvas);

  CCanvas& canvas() const { return *canvas_; }

  // Port 0 becomes the input pin (number 0, direction 1), port 1 the output pin (number 1,
  // direction 0); both take the origin as their offsets and lose their flags and marks.
  void resetPins();

  // The centre of pin 0's rectangle, or of pin 1's for any nonzero `which`.
  DevicePoint getPinPoint(int which) const;
  const DeviceRect& getPinRect(int which) const { return pinRects_[which != 0 ? 1 : 0]; }
  const DeviceRect& getRectA() const { return rectA_; }
  const DeviceRect& getRectB() const { return rectB_; }

  // The cell's switch (A) and amplifier (B); cells without them ignore the toggles and read 0.
  virtual std::int32_t toggleStateA() { return 0; }
  virtual std::int32_t toggleStateB() { return 0; }
  virtual std::int32_t isStateAOn() const { return 0; }
  virtual std::int32_t isStateBOn() const { return 0; }

 protected:
  // The pin's colours: white, red while flagged or linked, blue while flagged in mode 2.
  Colour pinColour(int pin, int mode) const;

  std::array<DeviceRect, 2> pinRects_{};
  DeviceRect rectA_;
  DeviceRect rectB_;

 private:
  CCanvas* canvas_;
};

}  // namespace quor
