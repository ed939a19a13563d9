#pragma once
// A Global Wire: a long line across the chip between (value 1, value 2) and (value 3, value 4),
// to which other elements attach at taps. The reference wire also shows the chip's reference
// level in volts.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "quor/model/canvas/worldGeometry.h"
#include "quor/model/dc/deviceGeometry.h"
#include "quor/model/placed/PlacedObject.h"

namespace quor {

class CCanvas;

// An element attached to a Global Wire, found again by its serial number.
struct tap {
  PlacedObject* element = nullptr;
  std::int32_t serial = 0;
  float x = 0.0f;
  float y = 0.0f;
  std::int32_t value = 0;
  bool operator==(const tap&) const = default;
};

class TapArray {
 public:
  int add(const tap& t);
  // A copy of tap i; an empty tap outside the array.
  tap getAt(int i) const;
  // Removes `count` taps from i on; the later ones move down.
  void removeAt(int i, int count = 1);
  int getSize() const { return static_cast<int>(taps_.size()); }

 private:
  std::vector<tap> taps_;
};

// The reference level a code stands for: code x 0.02877 - 3.6826 volts.
double levelVolts(std::int32_t code);
// The label of a level, "%6.3f V." in the C locale; below 0.0001 in magnitude it reads 0.000.
std::string levelLabel(double volts);

class GWire : public PlacedObject {
 public:
  explicit GWire(CCanvas& canvas);

  // The line in its colour, red once anything is attached, blue while selected; on the reference
  // wire also the level label.
  void draw();

  void setShowLabel(std::int32_t flag) { showLabel_ = flag; }
  std::int32_t getShowLabel() const { return showLabel_; }
  void setLevelCode(std::int32_t code) { levelCode_ = code; }
  std::int32_t getLevelCode() const { return levelCode_; }
  double getLevelVolts() const { return levelVolts(levelCode_); }
  void setCode2(std::int32_t code) { code2_ = code; }
  void setCode3(std::int32_t code) { code3_ = code; }
  std::int32_t getCode2() const { return code2_; }
  std::int32_t getCode3() const { return code3_; }
  // The enables of the reference level's DAC and of VMR, kept in codes 2 and 3.
  void setVrefDacEnable(std::int32_t on) { setCode2(on); }
  void setVmrEnable(std::int32_t on) { setCode3(on); }
  // The chip models' builder gives the reference wire mode 5.
  bool isReferenceLevelWire() const { return getModeCode() == 4; }

  // Attaches the element (its line is its values 1-4) where it crosses this wire and returns the
  // point; an element attached already keeps its tap and gets its point back.
  WorldPoint attachElement(PlacedObject& element, std::int32_t value);
  // Removes the element's tap and erases its mark. The link count stays as it is.
  void detachElement(const PlacedObject& element);
  void drawTapMark(float x, float y);
  const TapArray& getTaps() const { return taps_; }

  // Where the two wires' lines cross.
  WorldPoint crossingPoint(const GWire& other) const;

  DevicePoint getDeviceStart() const;
  DevicePoint getDeviceEnd() const;
  // Set by drawing: the line's device rectangle widened by 3 pixels on every side.
  const DeviceRect& getHitRect() const { return hitRect_; }
  // The hit rectangle on the canvas's geometry now (the one above is the last drawing's).
  DeviceRect currentHitRect() const;
  // Every pixel a draw of the wire touches now: its line, and its label when it shows one
  // (else an empty rectangle).
  std::array<DeviceRect, 2> drawnAreas() const;
  const WorldRect& getLabelBox() const { return labelBox_; }
  const DeviceRect& getLabelRect() const { return labelRect_; }

 private:
  DeviceRect labelArea() const;

  DeviceRect hitRect_;
  WorldRect labelBox_;
  DeviceRect labelRect_;
  CCanvas* canvas_;
  std::int32_t levelCode_ = 0;
  std::int32_t showLabel_ = 0;
  std::int32_t code2_ = 0;
  std::int32_t code3_ = 0;
  TapArray taps_;
};

}  // namespace quor
