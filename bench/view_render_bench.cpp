// The designer's view: one full render (black fill, the chip and the design, the copy to the
// screen) of the demo design on a 1920 x 1080 viewport, at zoom 1 and 10. Without the demo design
// the empty chip is rendered, and the label says so.

#include <QAbstractScrollArea>
#include <QApplication>
#include <QCoreApplication>
#include <QTemporaryDir>
#include <filesystem>
#include <memory>

#include "offscreenBenchmarkMain.h"
#include "platform/paths.h"
#include "quor/app/CMainFrame.h"
#include "quor/app/CQuorDoc.h"
#include "quor/app/CQuorView.h"
#include "quor/app/ShellHooks.h"
#include "quor/app/ports/QtChipUi.h"

namespace {

void settle() {
  for (int i = 0; i < 20; ++i) QCoreApplication::processEvents();
}

void viewRender(benchmark::State& state) {
  namespace fs = std::filesystem;
  QTemporaryDir root;
  const fs::path layout = root.path().toStdString();
  fs::copy(RUN_LAYOUT_DIR, layout, fs::copy_options::recursive);
  platform::CurrentDirectoryGuard cwd((layout / "Quor").string());
  quor::QtChipUi ui;
  quor::ShellHooks hooks;
  auto doc = std::make_unique<quor::CQuorDoc>(ui, quor::makeChipModel, &hooks);
  auto frame = std::make_unique<quor::CMainFrame>(*doc, hooks);
  quor::CMainFrame* f = frame.get();
  ui.attach(doc.get(), [f](int id) { return f->action(id); });
  const fs::path demo = layout / "Circuits" / "demo-rt73b15.ckt";
  const bool haveDemo = fs::exists(demo) && frame->openDocument(demo.string());
  if (!haveDemo) frame->newDocument(false);
  frame->show();
  quor::CQuorView& view = frame->view();
  settle();
  // Zoomed first: the scroll bars it brings take room from the viewport.
  view.canvas()->setZoom(static_cast<float>(state.range(0)));
  for (int i = 0; i < 3; ++i) {
    frame->resize(frame->size() + QSize(1920, 1080) - view.viewport()->size());
    settle();
  }
  for (auto _ : state) {
    view.invalidate();
    QCoreApplication::processEvents();
  }
  const QSize size = view.viewport()->size();
  state.SetLabel(std::string(haveDemo ? "demo design" : "empty chip (no demo design)") + ", " +
                 std::to_string(size.width()) + " x " + std::to_string(size.height()) + ", " +
                 std::to_string(view.renderCount()) + " renders");
  frame.reset();
  doc.reset();
}

}  // namespace

BENCHMARK(viewRender)->Arg(1)->Arg(10)->Unit(benchmark::kMillisecond);

OFFSCREEN_BENCHMARK_MAIN_WITH(QApplication)
