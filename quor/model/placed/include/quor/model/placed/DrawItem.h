#pragma once
// A small filled square on the canvas with a hit rectangle: the connection points and click areas
// of the second and third chip models' I/O cells.

#include <cstddef>
#include <cstdint>
#include <string>

#include "quor/model/dc/deviceGeometry.h"
#include "quor/model/placed/Colour.h"

namespace quor {

class CCanvas;

class DrawItem {
 public:
  static constexpr std::size_t MaxLabel = 9;

  explicit DrawItem(CCanvas& canvas);
  virtual ~DrawItem() = default;

  void setSize(float size) { size_ = size; }
  float getSize() const { return size_; }
  void setFillColour(int r, int g, int b) { fill_ = {r, g, b}; }
  const Colour& getFillColour() const { return fill_; }
  void setPosition(float x, float y) {
    x_ = x;
    y_ = y;
  }
  float getX() const { return x_; }
  float getY() const { return y_; }
  // Keeps the first 9 characters. Exactly "IN" makes the item an input, anything else an output.
  void setLabel(const std::string& text);
  const std::string& getLabel() const { return label_; }
  std::int32_t isOutput() const { return output_; }
  std::int32_t isInput() const { return input_; }
  void setTag(std::int32_t tag) { tag_ = tag; }
  std::int32_t getTag() const { return tag_; }

  // The square of the item's size centred on its position, outlined and filled; its device
  // rectangle becomes the hit rectangle and is returned.
  DeviceRect draw();
  const DeviceRect& getHitRect() const { return hitRect_; }
  // The item when the device point lies in its hit rectangle, else null.
  DrawItem* hitTest(int x, int y);
  DevicePoint getDevicePosition() const;

 private:
  std::int32_t output_ = 0;
  std::int32_t input_ = 0;
  std::int32_t tag_ = 0;
  CCanvas* canvas_;
  float x_ = 50.0f;
  float y_ = 50.0f;
  float size_ = 10.0f;
  Colour fill_{255, 255, 255};
  Colour outline_{255, 255, 255};
  Colour afterDrawing_{0, 0, 0};
  std::string label_;
  DeviceRect hitRect_;
};

}  // namespace quor
