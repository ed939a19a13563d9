#pragma once
// The I/O cells of the second and third chip models: a body of a given width and height with a
// name, and three connection items on the side that faces the chip's interior: connector 0 (the
// input pin), connector 1 (the output pin) and the element click area (click A). They have no
// switch or amplifier of their own: the toggles do nothing and the states read 0.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

#include "quor/model/canvas/worldGeometry.h"
#include "quor/model/placed/Colour.h"
#include "quor/model/placed/DrawItem.h"
#include "quor/model/placed/IOCellBase.h"

namespace quor {

// Orientations: the side of the chip the cell sits on.
inline constexpr int IOCellLeft = 0;
inline constexpr int IOCellBottom = 1;
inline constexpr int IOCellRight = 2;
inline constexpr int IOCellTop = 3;

class ConnectorIOCell : public IOCellBase {
 public:
  static constexpr std::size_t MaxName = 9;
  static constexpr int ElementItem = 2;

  int getOrientation() const { return orientation_; }
  void setPosition(float x, float y) {
    setX(x);
    setY(y);
  }
  void setWidth(float width) { width_ = width; }
  float getWidth() const { return width_; }
  void setHeight(float height) { height_ = height; }
  float getHeight() const { return height_; }
  const std::string& getName() const { return name_; }

  // A square of the width when the height is 0; otherwise a box of width and height with the
  // three items beside it, which set the pin rectangles and click A. Then the name.
  void draw();
  // The two connectors again in the pins' colours (mode 2 shows a flagged one in blue). Nothing
  // while the cell has no items (height 0).
  void drawPins(int mode);
  // The element item when the device point lies on it, drawn blue; else null.
  DrawItem* hitTestItem(int x, int y);

  // The share of its size the cell is drawn at: less than 1 on the left and right sides where the
  // drawing's edge would cut it (the world's x units span the window's width, so a window about
  // as high as wide or higher leaves the side cells too little room at full size).
  float fitScale() const;
  // The centre of pin 0 or 1 as an offset from the cell's position in aspect-free units (the
  // design file's pin offset) at the cell's full size: as the cell lays its items out now, or as
  // it did before the third model's items moved beside the core.
  WorldSize pinOffset(int pin, bool earlierLayout = false) const;
  // The same at the size the cell is drawn at now.
  WorldSize laidOutPinOffset(int pin) const;
  // A pin offset read from a design file, as the cell lays that pin out now: the pin whose offset
  // under any of the layouts lies nearest.
  WorldSize currentPinOffset(WorldSize stored) const;

  const DrawItem& getItem(int i) const { return items_[i]; }
  const DeviceRect& getBodyRect() const { return bodyRect_; }

 protected:
  ConnectorIOCell(CCanvas& canvas, int orientation);
  void copyName(const std::string& text) { name_ = text.substr(0, MaxName); }
  // Small items in a row between the body and the core, for a chip whose core comes close to
  // its edge.
  void setItemsInRow() { itemsInRow_ = true; }

  std::array<DrawItem, 3> items_;

 private:
  void drawName(float width);

  int orientation_;
  bool itemsInRow_ = false;
  float width_ = 10.0f;
  float height_ = 0.0f;
  Colour fill_{0, 0, 0};
  Colour outline_{255, 255, 255};
  Colour text_{255, 255, 255};
  std::string name_;
  DeviceRect bodyRect_;
};

}  // namespace quor
