#pragma once
// A chip model for the command-line tools: made as the document makes it for the start
// directory, on a 768 x 537 off-screen image view at zoom 1, with scripted dialogs, then painted
// once. The program's QGuiApplication must exist first. Where nobody looks at the picture, the
// view may have no device context, and nothing is drawn.

#include <memory>
#include <string>

#include "quor/chip/QXCA217.h"
#include "quor/chip/TwinChipModel.h"
#include "quor/chip/modes/GeneratorDragMode.h"
#include "quor/chip/modes/PlaceMode.h"
#include "quor/chip/modes/ProbeDragMode.h"
#include "quor/chip/modes/WireMode.h"
#include "quor/chip/newChipModel.h"
#include "quor/chip/testing/ScriptedChipUi.h"
#include "quor/model/canvas/CCanvas.h"
#include "quor/model/testing/FakeCanvasHost.h"

namespace quor::testing {

struct HeadlessChip {
  explicit HeadlessChip(const std::string& startDirectory, const ChipModelFactory& make = {},
                        FakeCanvasHost::DcKind dc = FakeCanvasHost::DcKind::Image);

  FakeCanvasHost host;
  CCanvas canvas{host};
  ScriptedChipUi ui;
  std::unique_ptr<ChipModel> chip;
  ChipParts& parts() { return partsOf(*chip); }
};

}  // namespace quor::testing
