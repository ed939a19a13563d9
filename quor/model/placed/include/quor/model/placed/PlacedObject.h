#pragma once
// The common base of every element placed on the chip (IPmodules, contacts, wires, Global Wires,
// zone markers, I/O cells, probes): outline, position, serial number, four values, selection,
// colour, a general flag, up to five ports with their link counts and records, an origin from
// which port positions count, and five exclusive mode flags.

#include <array>
#include <cstdint>

#include "quor/model/dc/deviceGeometry.h"
#include "quor/model/placed/Colour.h"

namespace quor {

struct PortRecord {
  std::int32_t offsetX = 0;  // from the element's origin
  std::int32_t offsetY = 0;
  std::int32_t number = 0;     // given by the IPmodule reader
  std::int32_t inputFlag = 0;  // given by the IPmodule reader: 1 input, 0 output
  DeviceRect rect;
  std::int32_t flag = 0;
  std::int32_t spare = 0;      // cleared by the IPmodule reader, read by nobody
  std::int32_t direction = 0;  // 1 input, 0 output
  std::int32_t mark = 0;
  std::int32_t linkIndex = 0;   // -1 none
  std::int32_t link = 0;        // the sharing code the fabric's slot programming takes
  std::int32_t link2 = 0;       // the path mode
  std::int32_t outputArg3 = 0;  // third and fourth numbers of an output port's line
  std::int32_t outputArg4 = 0;
  std::int32_t inputArg3 = 0;  // third and fourth numbers of an input port's line
  std::int32_t inputArg4 = 0;
  bool operator==(const PortRecord&) const = default;
};

class PlacedObject {
 public:
  static constexpr int PortCount = 5;

  PlacedObject() = default;
  virtual ~PlacedObject() = default;

  const DeviceRect& getOutline() const { return outline_; }
  void setOutline(const DeviceRect& rect) { outline_ = rect; }
  const DeviceRect& getRect2() const { return rect2_; }
  void setRect2(const DeviceRect& rect) { rect2_ = rect; }

  void setPosition(float x, float y, float extra) {
    x_ = x;
    y_ = y;
    extra_ = extra;
  }
  float getX() const { return x_; }
  float getY() const { return y_; }
  void setX(float x) { x_ = x; }
  void setY(float y) { y_ = y; }
  float getExtra() const { return extra_; }

  void setSerial(std::int32_t serial) { serial_ = serial; }
  std::int32_t getSerial() const { return serial_; }

  void setValue1(float v) { values_[0] = v; }
  void setValue2(float v) { values_[1] = v; }
  void setValue3(float v) { values_[2] = v; }
  void setValue4(float v) { values_[3] = v; }
  float getValue1() const { return values_[0]; }
  float getValue2() const { return values_[1]; }
  float getValue3() const { return values_[2]; }
  float getValue4() const { return values_[3]; }

  void select() { selected_ = 1; }
  void deselect() { selected_ = 0; }
  void toggleSelect() { selected_ = selected_ != 0 ? 0 : 1; }
  std::int32_t isSelected() const { return selected_; }

  void setColour(int r, int g, int b) { colour_ = {r, g, b}; }
  const Colour& getColour() const { return colour_; }

  std::int32_t isFlagged() const { return flag_; }
  void setFlag() { flag_ = 1; }
  void clearFlag() { flag_ = 0; }

  // Ports 0..4; any other port is ignored and reads 0.
  std::int32_t getLinkCount(int i) const;
  void addLink(int i);
  // One link fewer, never below 0; the link index becomes -1 either way.
  void removeLink(int i);

  void setPortFlag(int i);
  void clearPortFlag(int i);
  std::int32_t getPortFlag(int i) const;
  void setPortLink(int i, std::int32_t v);
  void clearPortLink(int i);
  std::int32_t getPortLink(int i) const;
  void setPortLink2(int i, std::int32_t v);
  std::int32_t getPortLink2(int i) const;
  std::int32_t getPortDirection(int i) const;
  std::int32_t getPortMark(int i) const;
  void setPortMark(int i);
  void clearPortMark(int i);
  // Origin plus the port's offset.
  std::int32_t getPortX(int i) const;
  std::int32_t getPortY(int i) const;
  // The whole record, for the IPmodule reader; outside 0..4 an empty record.
  const PortRecord& getPortRecord(int i) const;
  void setPortRecord(int i, const PortRecord& record);

  void setOrigin(std::int32_t x, std::int32_t y) {
    originX_ = x;
    originY_ = y;
  }
  std::int32_t getOriginX() const { return originX_; }
  std::int32_t getOriginY() const { return originY_; }

  // Each sets its flag and clears the other four.
  void setMode1() { setMode(0); }
  void setMode2() { setMode(1); }
  void setMode3() { setMode(2); }
  void setMode4() { setMode(3); }
  void setMode5() { setMode(4); }
  // Flag 1 gives 2, flag 2 gives 3, flag 3 gives 0, flag 4 gives 1, flag 5 gives 4, none -1.
  int getModeCode() const;

 protected:
  PortRecord* port(int i);

 private:
  void setMode(int flag);

  DeviceRect outline_;
  DeviceRect rect2_;
  float x_ = 0.0f;
  float y_ = 0.0f;
  float extra_ = 0.0f;
  std::int32_t serial_ = 0;
  std::array<float, 4> values_{};
  std::int32_t selected_ = 0;
  Colour colour_{255, 255, 255};
  std::int32_t flag_ = 0;
  std::array<std::int32_t, PortCount> linkCounts_{};
  std::array<PortRecord, PortCount> ports_{};
  std::int32_t originX_ = -1;
  std::int32_t originY_ = -1;
  std::array<std::int32_t, 5> modes_{};
};

}  // namespace quor
