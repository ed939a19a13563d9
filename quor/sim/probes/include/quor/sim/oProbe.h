#pragma once
// An oscilloscope probe placed on a node of the chip. Its serial number is its scope channel
// (1-4); its contact record names the node it reads.

#include <cstdint>

#include "quor/model/dc/deviceGeometry.h"
#include "quor/model/placed/Colour.h"
#include "quor/model/placed/PickedNode.h"
#include "quor/model/placed/PlacedObject.h"

namespace quor {

class CCanvas;
class Circuit;
class GWire;
class IOCell;

class oProbe : public PlacedObject {
 public:
  oProbe(CCanvas& canvas, int channel);

  // The glyph of its channel at its position (source OR destination). The glyphs bring their own
  // channel colours: the colour the chip model passes is not used.
  void draw(const Colour& colour);
  // The glyph displaced by (dx, dy) world units with the given raster operation (exclusive-or for
  // drag images).
  void drawOffset(float dx, float dy, std::uint32_t rop);
  // 1 when the device point lies on the glyph.
  int hitTest(int x, int y) const;

  void setContact(const PickedNode& node) { contact_ = node; }
  const PickedNode& getContact() const { return contact_; }

  // What a run reads the probe from (null clears): set at each run start.
  void setSourceModule(Circuit* module) { sourceModule_ = module; }
  Circuit* getSourceModule() const { return sourceModule_; }
  void setSourceCell(IOCell* cell) { sourceCell_ = cell; }
  IOCell* getSourceCell() const { return sourceCell_; }
  void setSourceWire(GWire* wire) { sourceWire_ = wire; }
  GWire* getSourceWire() const { return sourceWire_; }

 private:
  int glyph() const;
  DeviceRect glyphRect(float x, float y) const;

  CCanvas* canvas_;
  PickedNode contact_;
  Circuit* sourceModule_ = nullptr;
  IOCell* sourceCell_ = nullptr;
  GWire* sourceWire_ = nullptr;
};

}  // namespace quor
