#pragma once
// An I/O cell of the first chip model: a body with an input pin and an output pin towards the
// chip, three terminals X, Y and Z on the outside, a switch (toggle A) and an amplifier (toggle
// B) the user clicks on and off, a name, and the last four signal samples for the simulator.
// Every shape is given as offsets from the cell's position and turned by its rotation.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

#include "quor/model/canvas/worldGeometry.h"
#include "quor/model/placed/IOCellBase.h"

namespace quor {

// An offset turned by the cell's rotation: 0 degrees keeps it, 90 gives (-dy, dx), -90 gives
// (dy, -dx), and any other rotation collapses it to (0, 0).
WorldSize rotateOffset(float rotation, float dx, float dy);
// Both corners of a box of offsets (dx1, dy1, dx2, dy2), turned.
WorldRect rotateBox(float rotation, const WorldRect& box);

class IOCell : public IOCellBase {
 public:
  static constexpr std::size_t MaxName = 5;
  static constexpr WorldRect InputPinBox{-5.85f, -5.4f, -4.05f, -3.6f};
  static constexpr WorldRect OutputPinBox{4.05f, -5.4f, 5.85f, -3.6f};

  explicit IOCell(CCanvas& canvas);

  void setRotation(float degrees) { rotation_ = degrees; }
  float getRotation() const { return rotation_; }
  void setName(const std::string& text) { name_ = text.substr(0, MaxName); }
  const std::string& getName() const { return name_; }

  // The two pin boxes with the legs that run from them into the cell (over the boxes' lower
  // edges); mode 2 shows a flagged pin in blue. Sets the pin rectangles.
  void draw(int mode);
  // The whole cell: body, terminals, pins, name, signal path, switch and amplifier. Sets the
  // click rectangles as well.
  void drawFull();

  std::int32_t toggleStateA() override { return stateA_ = stateA_ != 0 ? 0 : 1; }
  std::int32_t toggleStateB() override { return stateB_ = stateB_ != 0 ? 0 : 1; }
  std::int32_t isStateAOn() const override { return stateA_; }
  std::int32_t isStateBOn() const override { return stateB_; }

  // The element whose signal drives the cell in a simulation.
  void setConnection(PlacedObject* element) { connection_ = element; }
  PlacedObject* getConnection() const { return connection_; }

  // Newest first: the samples move one place older and the value becomes sample 0.
  void pushSample(double value);
  // Samples 0..3; any other reads 0.
  double getSample(int k) const;
  void fillSamples(double value);

 private:
  DeviceRect box(int mode, const WorldRect& offsets);
  // Each pin's line down through the body to its terminal, red while the pin is in use.
  void drawPinLegs();
  void moveTo(float dx, float dy);
  void lineTo(float dx, float dy);
  void dot(float dx, float dy);
  void label(float dx, float dy, float size, const std::string& text);

  std::array<double, 4> samples_{};
  PlacedObject* connection_ = nullptr;
  float rotation_ = 0.0f;
  std::int32_t stateB_ = 0;
  std::int32_t stateA_ = 0;
  std::string name_;
};

}  // namespace quor
