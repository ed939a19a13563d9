/*
 * Readies the canvas first, then makes the chip model and hands it over, so the first drawing
 * finds its canvas attached and its extents known.
 */
#include "quor/chip/testing/HeadlessChip.h"

#include "quor/chip/newChipModel.h"

namespace quor::testing {

HeadlessChip::HeadlessChip(const std::string& startDirectory, const ChipModelFactory& make,
                           FakeCanvasHost::DcKind dc)
    : host(768, 537, dc) {
  canvas.setText(startDirectory);
  canvas.getDC();
  canvas.updateExtents();
  chip = newChipModel(ui, startDirectory, make);
  chip->setCanvas(&canvas);
  chip->drawChip();
}

}  // namespace quor::testing
