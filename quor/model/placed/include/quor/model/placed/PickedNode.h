#pragma once
// A connectable point under the mouse (an IPmodule port, an I/O cell pin or element, a point on a
// Global Wire or the junction of two) as the node picker fills it; also the end record of every
// Wire.

#include <cstdint>

#include "quor/model/canvas/worldGeometry.h"
#include "quor/model/dc/deviceGeometry.h"

namespace quor {

class Circuit;
class GWire;
class IOCellBase;

// Node kinds.
inline constexpr std::int32_t NodeNone = -1;
inline constexpr std::int32_t NodeGlobalWire = 0;
inline constexpr std::int32_t NodePort = 1;
inline constexpr std::int32_t NodeIOCell = 2;

struct PickedNode {
  std::int32_t result = 0;  // 0 nothing, 1 a node, 3 an I/O cell's toggle area
  DevicePoint devicePoint;
  WorldPoint worldPoint;  // for a junction, the crossing of the two Global Wires
  std::int32_t portMark = 0;
  std::int32_t wireFlagA = 0;
  std::int32_t wireFlagB = 0;
  std::int32_t kind = NodeNone;
  GWire* wireA = nullptr;
  GWire* wireB = nullptr;  // the second Global Wire of a junction
  std::int32_t junction = 0;
  Circuit* circuit = nullptr;
  std::int32_t port = 0;  // port index, or the pin 0/1 of an I/O cell
  std::int32_t direction = 0;
  IOCellBase* ioCell = nullptr;
  std::int32_t pin0 = 0;
  std::int32_t pin1 = 0;
  std::int32_t element = 0;  // an I/O cell's toggle area was hit
  bool operator==(const PickedNode&) const = default;
};

}  // namespace quor
