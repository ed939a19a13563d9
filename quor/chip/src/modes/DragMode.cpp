/*
 * Shared ending of the drag modes: clears highlights, redraws the placed objects and gives up the
 * mode.
 */
#include "quor/chip/modes/DragMode.h"

#include "quor/chip/ChipEdits.h"
#include "quor/chip/ChipEnv.h"
#include "quor/chip/ChipPicking.h"
#include "quor/chip/EditDispatcher.h"
#include "quor/model/canvas/CanvasHost.h"

namespace quor {

void DragMode::unhighlightLastPoint() {
  const DevicePoint last = parts_.modes.lastPoint();
  parts_.picking.pickNodeUnhighlight(last.x, last.y, 2, 1);
}

void DragMode::finishDrag() {
  // No node keeps the highlight the drag gave it.
  parts_.picking.clearHighlights();
  parts_.edits.drawPlacedObjects();
  active_ = 0;
  // A drag can end while another mode is current, as when deleting; that mode and its cursor must
  // stay.
  if (parts_.modes.isCurrent(*this)) parts_.modes.leave();
  if (!parts_.modes.isDeleting()) parts_.env.setCursor(CursorShape::Arrow);
}

}  // namespace quor
