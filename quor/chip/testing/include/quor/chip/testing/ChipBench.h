#pragma once
// A chip model driven headless: a start directory of its own in a temporary folder (quordata/
// with the stroke font and a quor.ini when given, ../libraries/ with the sample library and any
// test libraries), a canvas on a 768 x 537 image at zoom 1, scripted dialogs, and recorders for
// boxes, status texts, cursors and sounds. The model is made as the document's New makes it: a
// first model loads the start-up settings, the one kept takes them over through copyChipState(1);
// then it gets the canvas and a first paint.
//
// The program's QGuiApplication must exist first (the off-screen platform).

#include <QImage>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/recordingSoundPlayer.h"
#include "platform/sound.h"
#include "platform/testing/recordingMessageSink.h"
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
#include "quor/model/testing/RecordingFramePort.h"

namespace quor {
class ChipUi;
class Circuit;
class IOCell;
}  // namespace quor

namespace quor::testing {

struct ChipBenchOptions {
  // The text of quordata/quor.ini; none: no file.
  std::optional<std::string> quorIni;
  // Library folders copied into ../libraries/ beside the sample library.
  std::vector<std::string> testLibraries;
  int width = 768;
  int height = 537;
};

class ChipBench {
 public:
  explicit ChipBench(ChipBenchOptions options = {},
                     const std::function<std::unique_ptr<ChipModel>(ChipUi&)>& make = {});
  ~ChipBench();
  ChipBench(const ChipBench&) = delete;
  ChipBench& operator=(const ChipBench&) = delete;

  ChipModel& chip() { return *model; }
  // The parts of the model; history and simulation are null on the second and third models.
  ChipParts& parts() { return *parts_; }
  const std::string& startDirectory() const { return startDir_; }
  std::string iniPath() const { return startDir_ + "/quordata/quor.ini"; }

  // Fills the image black and paints the chip, as the view does.
  void paint();
  // As the view zooms: the canvas's zoom, extents and scroll sizes, the scroll position held in
  // the new range, and a paint.
  void zoomTo(float zoom);
  // As a scroll bar moves: the model hears of it first, then the view scrolls (held in the range
  // the zoom gives) and paints.
  void scrollTo(int x, int y);
  // As the document's New: the model is replaced by a fresh one of the same kind, which takes
  // over the settings record, gets the canvas and paints.
  void renew();
  const QImage& image() { return host.backBuffer(); }

  // Device points.
  // The centre of cell (column, row) of the core, where its zone marker sits.
  DevicePoint cellPt(int column, int row) const;
  DevicePoint portPt(const Circuit& circuit, int port) const;
  DevicePoint pinPt(const std::string& ioCell, int pin) const;
  // The middle of Global Wire g (list index), and where two of them cross.
  DevicePoint gwPt(int g) const;
  DevicePoint junctionPt(int a, int b) const;
  // The centres of an I/O cell's switch (A) and amplifier (B) click areas.
  DevicePoint toggleAPt(const std::string& ioCell) const;
  DevicePoint toggleBPt(const std::string& ioCell) const;
  IOCell* ioCell(const std::string& name) const;
  // An I/O cell's pin and the centre of its click area A by list index (the second and third
  // models' names repeat).
  DevicePoint ioPinPt(int index, int pin) const;
  DevicePoint ioRectAPt(int index) const;

  // Test door: places the library entry with its reference cell at (column, row), without the
  // mouse and without a history entry. Null when it does not load.
  Circuit* placeAt(const std::string& library, const std::string& entry, int column, int row);
  // Test door: moves the newest history entry to the redo list as an undo does, without
  // replaying it.
  void moveNewestToRedo();

 private:
  // The scroll position, held in the range of the zoomed drawing.
  void setScroll(int x, int y);

  std::string root_;
  std::string startDir_;
  std::function<std::unique_ptr<ChipModel>(ChipUi&)> make_;

 public:
  platform::testing::ScopedRecordingSink sink;
  ScopedRecordingFramePort frame;
  platform::RecordingSoundPlayer sound;

 private:
  platform::ScopedSoundPlayer soundGuard_{sound};

 public:
  ScriptedChipUi ui;
  FakeCanvasHost host;
  CCanvas canvas{host};
  std::unique_ptr<ChipModel> model;

 private:
  ChipParts* parts_ = nullptr;
};

}  // namespace quor::testing
