#pragma once
// Wire mode: the press picks the start node and shows the rubber band, the release (or the second
// click) picks the end node and makes the wire when the connection rules allow it. A press and
// release on an I/O cell element switch it.

#include "quor/chip/EditMode.h"
#include "quor/model/dc/deviceGeometry.h"
#include "quor/model/placed/PickedNode.h"

namespace quor {

class WireMode : public EditMode {
 public:
  using EditMode::EditMode;
  void enter() override;
  bool press(int x, int y) override;
  bool move(int x, int y) override;
  bool release(int x, int y) override;
  const char* prompt() const override;

  // Wire start at a press, and wire end at a release; 1 when the wire was made (or the press
  // and release switched the same I/O cell element), else 0.
  void LBDWireMode(int x, int y);
  int LBUWireMode(int x, int y);
  // The rubber band of a wire being drawn follows the pointer.
  void updateRubberBand(int x, int y);
  // The band's line in exclusive-or, drawn once and erased without a trace.
  void drawRubberBand(DevicePoint start, DevicePoint last);
  void eraseRubberBand(DevicePoint start, DevicePoint last);
  // A pending wire is refused: nothing is picked, the start node loses its highlight, the band
  // goes.
  void reset();
  // A paint wiped the band; a pending wire ends.
  void paintWiped();
  bool pending() const { return pending_ != 0; }
  void clearPending() { pending_ = 0; }

 private:
  void drawBandLine(DevicePoint start, DevicePoint last);

  int click_ = 0;
  int pending_ = 0;
  int bandVisible_ = 0;
  DevicePoint bandStart_;
  DevicePoint bandEnd_;
  DevicePoint start_;
  PickedNode startNode_;
  PickedNode endNode_;
};

// Buffer-switch mode: wire mode whose prompt asks for the I/O cells' amplifiers and switches.
class BufferSwitchMode : public WireMode {
 public:
  using WireMode::WireMode;
  void enter() override;
  const char* prompt() const override;
};

}  // namespace quor
