#pragma once
// What the drags of a probe and of a generator share: whether one is on (a delete click runs one
// for a moment without making it the current mode), the offset of the glyph from the pointer, and
// how a drag ends.

#include "quor/chip/EditMode.h"
#include "quor/model/canvas/worldGeometry.h"

namespace quor {

class DragMode : public EditMode {
 public:
  using EditMode::EditMode;
  bool active() const { return active_ != 0; }

 protected:
  // The node under the last pointer position loses the drag's highlight.
  void unhighlightLastPoint();
  // Everything is drawn again (a drop erased the drag image and left the pin highlighted), the
  // drag is off, and the mode is left.
  void finishDrag();

  WorldSize offset_;
  int active_ = 0;
};

}  // namespace quor
