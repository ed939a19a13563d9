// chip_gestures: a design built by mouse gestures alone, as the view would send them, saved as
// the picture the gestures left (no repaint): three G01, an F07, a wire from port to port, a wire
// from a pin, a junction wire's dot and LB's amplifier on.
//
//   chip_gestures <out.png>
//
// The exit code is 1 when a step did not do what it should or the file could not be written.

#include <stdlib.h>

#include <QGuiApplication>
#include <QImage>
#include <clocale>
#include <cstdio>
#include <string>

#include "quor/chip/testing/ChipGestures.h"

namespace {

using quor::DevicePoint;
using quor::testing::ChipGestures;

bool check(bool ok, const char* step) {
  if (!ok) std::fprintf(stderr, "chip_gestures: %s failed\n", step);
  return ok;
}

}  // namespace

int main(int argc, char* argv[]) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: chip_gestures <out.png>\n");
    return 2;
  }
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  QGuiApplication app(argc, argv);
  quor::testing::ChipBench bench;
  bench.sink.answerFirstButtonWhenUnscripted();
  quor::ChipModel& chip = bench.chip();
  ChipGestures g(bench);
  bench.paint();

  bool ok = true;
  quor::Circuit* a = g.place(quor::testing::G01, 1, 1);
  quor::Circuit* b = g.place(quor::testing::G01, 2, 1);
  quor::Circuit* c = g.place(quor::testing::G01, 1, 3);
  ok &= check(a && b && c && g.place(quor::testing::F07, 4, 2) != nullptr, "placing");
  if (!ok) return 1;

  // Port to port by a drag, a pin wire by two clicks, a junction wire by one click.
  chip.enterWireMode();
  g.drag(g.out(a), g.in(b));
  g.click(bench.pinPt("LB", 1));
  g.move({bench.pinPt("LB", 1).x + 40, bench.pinPt("LB", 1).y - 10});
  g.click(g.in(c));
  const DevicePoint j = g.J(quor::testing::hIndex(4, 0), quor::testing::vIndex(3, 2));
  g.click(j);
  ok &= check(partsOf(chip).design.wires().size() == 3, "wiring");
  chip.cancelMode();

  chip.enterBufferSwitchMode();
  g.click(bench.toggleBPt("LB"));
  chip.cancelMode();
  ok &= check(bench.ioCell("LB")->isStateBOn() == 1, "switching LB's amplifier");

  if (!bench.image().save(QString::fromStdString(argv[1]), "PNG")) {
    std::fprintf(stderr, "chip_gestures: cannot write %s\n", argv[1]);
    return 1;
  }
  return ok ? 0 : 1;
}
