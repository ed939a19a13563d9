#pragma once
// A signal generator driving an I/O cell of the chip. Its serial number is its generator number;
// the I/O cell it drives is its contact record's I/O cell.

#include <cstdint>

#include "quor/model/dc/deviceGeometry.h"
#include "quor/model/placed/PickedNode.h"
#include "quor/model/placed/PlacedObject.h"
#include "quor/sim/SignalGenerator.h"

namespace quor {

class CCanvas;

class sProbe : public PlacedObject {
 public:
  sProbe(CCanvas& canvas, int number);

  // The glyph at its position (source OR destination).
  void draw();
  void drawOffset(float dx, float dy, std::uint32_t rop);
  int hitTest(int x, int y) const;

  void setContact(const PickedNode& node) { contact_ = node; }
  const PickedNode& getContact() const { return contact_; }
  IOCellBase* getIOCell() const { return contact_.ioCell; }
  SignalGenerator& generator() { return generator_; }

 private:
  DeviceRect glyphRect(float x, float y) const;

  CCanvas* canvas_;
  PickedNode contact_;
  SignalGenerator generator_;
};

}  // namespace quor
