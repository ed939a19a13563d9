// Every gesture leaves the picture a full repaint of the same design draws: the back buffer after
// the gesture is compared with a fresh paint, pixel for pixel. Each gesture runs on every model
// family it exists on. A gesture whose own drawing leaves a mark until the next paint names it.

#include <gtest/gtest.h>

#include <QImage>
#include <QRect>
#include <cctype>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "chipFamilies.h"
#include "chipTestSupport.h"
#include "quor/chip/testing/ChipGestures.h"
#include "quor/model/placed/Wire.h"
#include "quor/sim/oProbe.h"
#include "quor/sim/sProbe.h"

namespace quor::testing {
namespace {

// A bench with its gestures, and the design the row's set-up built.
struct Scene {
  // bench must stay declared before e: members are built in declaration order, and the gestures
  // work on a bench that has to exist.
  explicit Scene(Family family) : bench(ChipBenchOptions{}, maker(family)), e(bench) {}
  ChipModel& chip() { return bench.chip(); }
  ChipParts& parts() { return bench.parts(); }

  ChipBench bench;
  ChipGestures e;
  // Borrowed pointers that Scene does not free. b stays null where a set-up places one module, as
  // wiredPair does on the second model.
  Circuit* a = nullptr;
  Circuit* b = nullptr;
};

// The result holds for the current zoom and scroll, so it must be asked for again after either
// changes.
DevicePoint worldPt(Scene& s, WorldPoint p) { return s.bench.canvas.worldToDevice(p.x, p.y); }

// A point on the wire between its ends, away from the nodes at either end.
DevicePoint onWire(Scene& s, const Wire& wire) {
  // For a wire from x 10 to x 60 the point lies at x 30.
  const WorldPoint a = wire.getStart();
  const WorldPoint b = wire.getEnd();
  return worldPt(s, {a.x + (b.x - a.x) * 0.4f, a.y + (b.y - a.y) * 0.4f});
}

// The cell that modules land on and go to: the first model and the third have a 5 x 4 core, the
// second a single cell.
struct Cells {
  // Module a goes to (ax, ay) and b to (bx, by). A move ends at (freeX, freeY), which has to be
  // empty when both modules are placed.
  int ax, ay, bx, by, freeX, freeY;
};
Cells cellsOf(Family family) {
  // With one cell the three positions coincide: a move ends where it began, and a second module
  // has no place, so rows that need one leave this family out.
  if (family == Family::Model384) return {1, 1, 1, 1, 1, 1};
  if (family == Family::Model459) return {1, 1, 2, 1, 4, 3};
  return {2, 2, 3, 2, 4, 3};
}

// Set-ups.
void oneModule(Scene& s, Family f) {
  const Cells c = cellsOf(f);
  s.a = s.e.place(G01, c.ax, c.ay);
  s.chip().cancelMode();
  ASSERT_NE(s.a, nullptr);
}

// The first model: a G01 fed from a Global Wire, its output into a second G01. The second model:
// one G01 between two I/O cells. The third: two G01 in a row, fed from the first left I/O cell.
void wiredPair(Scene& s, Family f) {
  const Cells c = cellsOf(f);
  s.a = s.e.place(G01, c.ax, c.ay);
  s.chip().cancelMode();
  ASSERT_NE(s.a, nullptr);
  // One cell allows no second module, so the output goes to pin 0 of I/O cell 1 and b stays null.
  if (f == Family::Model384) {
    s.e.wire(s.bench.ioPinPt(0, 1), s.e.in(s.a));
    s.e.wire(s.e.out(s.a), s.bench.ioPinPt(1, 0));
  } else {
    s.b = s.e.place(G01, c.bx, c.by);
    s.chip().cancelMode();
    ASSERT_NE(s.b, nullptr);
    const DevicePoint source = f == Family::First ? s.e.H(2, 0) : s.bench.ioPinPt(0, 1);
    s.e.wire(source, s.e.in(s.a));
    s.e.wire(s.e.out(s.a), s.e.in(s.b));
  }
  s.chip().cancelMode();
  // Two wires on each family, both ending at a: the rows that delete, undo and redo count on this
  // number.
  ASSERT_EQ(s.parts().design.wires().size(), 2u);
}

// Needs (ax, ay) and (bx, by) to differ, so it suits the families in FirstAnd459.
void unwiredPair(Scene& s, Family f) {
  const Cells c = cellsOf(f);
  s.a = s.e.place(G01, c.ax, c.ay);
  s.chip().cancelMode();
  s.b = s.e.place(G01, c.bx, c.by);
  s.chip().cancelMode();
  ASSERT_TRUE(s.a != nullptr && s.b != nullptr);
}

void probeOnOutput(Scene& s, Family f) {
  oneModule(s, f);
  // The simulation takes ownership first and the drag then works on a reference, so the probe has
  // to be attached before its placement begins.
  s.parts().simulation->attachChannelProbe(std::make_unique<oProbe>(s.bench.canvas, 1));
  s.parts().modes.probeDrag()->beginProbePlacement(*s.parts().simulation->channelProbe(1));
  const DevicePoint out = s.e.out(s.a);
  s.e.move(out);
  s.e.click(out);
  ASSERT_EQ(s.parts().simulation->probes().size(), 1u);
}

void generatorOnPin(Scene& s, Family) {
  // The hook is set before the drop, because the placement reports to it, and it answers true.
  // Unlike a probe, the generator itself is handed over to the drag.
  s.parts().simulation->setGeneratorPlacedHook([](sProbe&) { return true; });
  s.parts().modes.generatorDrag()->beginGeneratorPlacement(
      std::make_unique<sProbe>(s.bench.canvas, 1));
  const DevicePoint pin = s.bench.pinPt("LB", 1);
  s.e.move(pin);
  s.e.click(pin);
  ASSERT_EQ(s.parts().simulation->generators().size(), 1u);
}

// RAW01 placed beside F07, whose cells the Global Wires cross.
void besideALargerModule(Scene& s, Family) {
  ASSERT_NE(s.e.place(F07, 4, 1), nullptr);
  // RAW01 goes in last, so it is the placement that one undo takes back.
  ASSERT_NE(s.e.place(RAW01, 3, 2), nullptr);
}

// Gestures.
void moveModule(Scene& s, Family f) {
  const Cells c = cellsOf(f);
  s.e.drag(s.bench.cellPt(c.ax, c.ay), s.bench.cellPt(c.freeX, c.freeY), Left);
}

// Needs a placed probe, as it reads the first entry without a check. The point has to be taken
// before a gesture that removes the glyph.
DevicePoint probeGlyphPt(Scene& s) {
  return glyphCentre(s.bench.canvas, *s.parts().simulation->probes()[0]);
}
DevicePoint generatorGlyphPt(Scene& s) {
  return glyphCentre(s.bench.canvas, *s.parts().simulation->generators()[0]);
}

// What a view may do in the middle of a drag: paint, scroll (the model hears of it first) or zoom.
struct Interruption {
  const char* name;
  std::function<void(Scene&)> act;
};
const std::vector<Interruption>& interruptions() {
  // The rows below capture references to these entries, so the list is static and must not change
  // once it is built.
  static const std::vector<Interruption> all{
      {"a paint", [](Scene& s) { s.bench.paint(); }},
      {"a scroll", [](Scene& s) { s.bench.scrollTo(40, 30); }},
      {"a zoom", [](Scene& s) { s.bench.zoomTo(2.0f); }},
  };
  return all;
}

// A drag whose target is found again after the interruption (a zoom moves everything).
void dragWith(Scene& s, DevicePoint from, const std::function<DevicePoint()>& to,
              const Interruption& interruption) {
  // from is used before the interruption, so a fixed point will do. to is a function, since after
  // a zoom to 2 the same cell lies elsewhere on the screen. It is called for the last move and
  // again for the release.
  s.e.press(from);
  // The short move gets the drag going, so that the interruption meets something in hand.
  s.e.move({from.x + 20, from.y + 20}, Left);
  interruption.act(s);
  s.e.move(to(), Left);
  s.e.release(to());
}

void deleteClick(Scene& s, DevicePoint p) {
  // Leaves whatever mode the set-up or an earlier step is still in, so the click is judged by
  // delete mode alone.
  s.chip().cancelMode();
  s.chip().enterDeleteMode();
  s.e.click(p);
}

// setUp runs before the repaint and gesture after it, so just the drawing of gesture reaches the
// comparison.
struct Row {
  std::string name;
  std::vector<Family> families;
  std::function<void(Scene&, Family)> setUp;
  std::function<void(Scene&, Family)> gesture;
  // Why the gesture's own drawing stays until the next paint; null: none may stay.
  const char* mark = nullptr;
};

const std::vector<Family> All{Family::First, Family::Model384, Family::Model459};
const std::vector<Family> Twins{Family::Model384, Family::Model459};
const std::vector<Family> FirstOnly{Family::First};
// The families whose core has a second cell, for rows that need two modules or an empty cell to
// move to.
const std::vector<Family> FirstAnd459{Family::First, Family::Model459};

void nothing(Scene&, Family) {}

const std::vector<Row>& rows() {
  // An ASSERT in one of these lambdas leaves just that lambda. The test looks for the failure
  // afterwards and stops there.
  static const std::vector<Row> table{
      {"place", All, nothing,
       [](Scene& s, Family f) {
         const Cells c = cellsOf(f);
         ASSERT_NE(s.e.place(G01, c.ax, c.ay), nullptr);
       }},
      {"place then Esc", All, nothing,
       [](Scene& s, Family f) {
         const Cells c = cellsOf(f);
         ASSERT_NE(s.e.place(G01, c.ax, c.ay), nullptr);
         s.chip().onChar(27, 1, 0);
       }},
      {"Esc while placing", All, nothing,
       [](Scene& s, Family f) {
         const Cells c = cellsOf(f);
         ASSERT_EQ(s.chip().beginPlaceIPmodule(Library, G01, ""), "");
         s.e.move(s.bench.cellPt(c.ax, c.ay));
         s.chip().onChar(27, 1, 0);
       }},
      {"a refused drop", FirstAnd459, oneModule,
       [](Scene& s, Family f) {
         const Cells c = cellsOf(f);
         ASSERT_EQ(s.chip().beginPlaceIPmodule(Library, G01, ""), "");
         s.e.move(s.bench.cellPt(c.ax, c.ay));
         // oneModule already fills this cell, which is why the drop is refused.
         s.e.click(s.bench.cellPt(c.ax, c.ay));
       }},
      {"move unwired", FirstAnd459, unwiredPair, moveModule},
      {"move wired", FirstAnd459, wiredPair, moveModule},
      {"move onto its own cell", All, wiredPair,
       [](Scene& s, Family f) {
         const Cells c = cellsOf(f);
         const DevicePoint p = s.bench.cellPt(c.ax, c.ay);
         // Start and end are one point, so the module is lifted and put down on the cell it came
         // from, with its wires attached.
         s.e.drag(p, p, Left);
       }},
      {"Esc while moving", All, wiredPair,
       [](Scene& s, Family f) {
         const Cells c = cellsOf(f);
         const DevicePoint p = s.bench.cellPt(c.ax, c.ay);
         s.e.press(p);
         s.e.move({p.x + 20, p.y + 20}, Left);
         s.chip().onChar(27, 1, 0);
         // The button comes up after Esc has ended the drag, as a user's would. This late release
         // must leave no drawing behind.
         s.e.release({p.x + 20, p.y + 20});
       }},
      {"Ctrl copy", FirstOnly, oneModule,
       [](Scene& s, Family f) {
         const Cells c = cellsOf(f);
         s.e.drag(s.bench.cellPt(c.ax, c.ay), s.bench.cellPt(c.freeX, c.freeY), Left | Ctrl);
         ASSERT_EQ(s.parts().design.circuits().size(), 2u);
       }},
      {"wire", FirstAnd459, unwiredPair,
       [](Scene& s, Family) {
         s.e.wire(s.e.out(s.a), s.e.in(s.b));
         ASSERT_EQ(s.parts().design.wires().size(), 1u);
       }},
      {"wire to an I/O cell", Twins, oneModule,
       [](Scene& s, Family) {
         s.e.wire(s.bench.ioPinPt(0, 1), s.e.in(s.a));
         ASSERT_EQ(s.parts().design.wires().size(), 1u);
       }},
      {"wire to a pin and a Global Wire", FirstOnly, oneModule,
       [](Scene& s, Family) {
         s.e.wire(s.bench.pinPt("LC", 1), s.e.in(s.a));
         s.e.wire(s.e.out(s.a), s.e.V(2, 2));
         ASSERT_EQ(s.parts().design.wires().size(), 2u);
       }},
      {"a refused wire", FirstAnd459, unwiredPair,
       [](Scene& s, Family) {
         // Input to input is refused: no wire may be made, and the drag's line must be gone from
         // the picture.
         s.e.wire(s.e.in(s.a), s.e.in(s.b));
         ASSERT_TRUE(s.parts().design.wires().empty());
       }},
      {"a wire started by a click", All, oneModule,
       [](Scene& s, Family) {
         s.chip().enterWireMode();
         const DevicePoint p = s.e.out(s.a);
         // A click, not a drag: the wire stays open and its line follows the pointer, which is why
         // this row carries a mark.
         s.e.click(p);
         s.e.move({p.x + 40, p.y + 30});
         ASSERT_EQ(s.parts().modes.wirePending(), 1);
       },
       "a pending wire's rubber band and node highlight stay until the wire ends, and a paint "
       "ends a pending wire"},
      {"Esc with a wire pending", All, oneModule,
       [](Scene& s, Family) {
         s.chip().enterWireMode();
         const DevicePoint p = s.e.out(s.a);
         s.e.click(p);
         ASSERT_EQ(s.parts().modes.wirePending(), 1);
         s.e.move({p.x + 40, p.y + 30});
         s.chip().onChar(27, 1, 0);
       }},
      {"delete a wire by a click", All, wiredPair,
       [](Scene& s, Family) {
         const Wire& wire = *s.parts().design.wires().back();
         // back() is the wire from the output of a, the second one the set-up made. Its ends are
         // read before the click that deletes it.
         deleteClick(s, onWire(s, wire));
         ASSERT_EQ(s.parts().design.wires().size(), 1u);
       }},
      {"delete a wire that crosses cells", FirstOnly, oneModule,
       [](Scene& s, Family) {
         s.e.wire(s.bench.pinPt("LC", 1), s.e.in(s.a));
         s.chip().cancelMode();
         // Paints over what the wiring drew, so that the deletion alone is judged.
         s.bench.paint();
         deleteClick(s, onWire(s, *s.parts().design.wires().back()));
         ASSERT_TRUE(s.parts().design.wires().empty());
       }},
      {"delete a module", All, oneModule,
       [](Scene& s, Family f) {
         const Cells c = cellsOf(f);
         deleteClick(s, s.bench.cellPt(c.ax, c.ay));
         ASSERT_TRUE(s.parts().design.circuits().empty());
       }},
      {"delete a wired module", All, wiredPair,
       [](Scene& s, Family f) {
         const Cells c = cellsOf(f);
         deleteClick(s, s.bench.cellPt(c.ax, c.ay));
         // Both wires end at this module, so deleting it must take both along.
         ASSERT_TRUE(s.parts().design.wires().empty());
       }},
      {"delete a module that carries a probe", FirstOnly, probeOnOutput,
       [](Scene& s, Family f) {
         const Cells c = cellsOf(f);
         deleteClick(s, s.bench.cellPt(c.ax, c.ay));
         ASSERT_TRUE(s.parts().design.circuits().empty());
         ASSERT_TRUE(s.parts().simulation->probes().empty());
       }},
      {"Esc in delete mode", All, oneModule,
       [](Scene& s, Family) {
         s.chip().enterDeleteMode();
         s.chip().onChar(27, 1, 0);
       }},
      {"place a probe", FirstOnly, probeOnOutput, nothing},
      {"delete a probe", FirstOnly, probeOnOutput,
       [](Scene& s, Family) {
         deleteClick(s, probeGlyphPt(s));
         ASSERT_TRUE(s.parts().simulation->probes().empty());
       }},
      {"move a probe", FirstOnly, probeOnOutput,
       [](Scene& s, Family) {
         const DevicePoint p = probeGlyphPt(s);
         const DevicePoint pin = s.bench.pinPt("LA", 1);
         s.e.press(p);
         s.e.move(pin, Left);
         s.e.release(pin);
         ASSERT_EQ(s.parts().simulation->probes().size(), 1u);
       }},
      {"Esc while dragging a probe", FirstOnly, oneModule,
       [](Scene& s, Family) {
         s.parts().simulation->attachChannelProbe(std::make_unique<oProbe>(s.bench.canvas, 1));
         s.parts().modes.probeDrag()->beginProbePlacement(*s.parts().simulation->channelProbe(1));
         s.e.move(s.e.out(s.a));
         s.chip().onChar(27, 1, 0);
       }},
      {"place a generator", FirstOnly, generatorOnPin, nothing},
      {"delete a generator", FirstOnly, generatorOnPin,
       [](Scene& s, Family) {
         deleteClick(s, generatorGlyphPt(s));
         ASSERT_TRUE(s.parts().simulation->generators().empty());
       }},
      {"Esc while dragging a generator", FirstOnly, nothing,
       [](Scene& s, Family) {
         s.parts().modes.generatorDrag()->beginGeneratorPlacement(
             std::make_unique<sProbe>(s.bench.canvas, 1));
         s.e.move(s.bench.pinPt("LB", 1));
         s.chip().onChar(27, 1, 0);
       }},
      {"toggle an I/O cell's switch and amplifier", FirstOnly, nothing,
       [](Scene& s, Family) {
         s.chip().enterBufferSwitchMode();
         s.e.click(s.bench.toggleAPt("LB"));
         s.e.click(s.bench.toggleBPt("LB"));
         ASSERT_EQ(s.bench.ioCell("LB")->isStateAOn(), 1);
       }},
      {"toggle an I/O cell's amplifier in delete mode", FirstOnly, nothing,
       [](Scene& s, Family) { deleteClick(s, s.bench.toggleBPt("LC")); }},
      {"click an I/O cell's element", Twins, nothing,
       [](Scene& s, Family) {
         s.chip().enterBufferSwitchMode();
         s.e.click(s.bench.ioRectAPt(0));
       }},
      {"Esc in buffer/switch mode", All, nothing,
       [](Scene& s, Family) {
         s.chip().enterBufferSwitchMode();
         s.chip().onChar(27, 1, 0);
       }},
      {"undo a placement", FirstOnly, oneModule, [](Scene& s, Family) { s.chip().undo(); }},
      {"undo a wire", FirstOnly, wiredPair, [](Scene& s, Family) { s.chip().undo(); }},
      {"undo a move", FirstOnly, wiredPair,
       [](Scene& s, Family f) {
         moveModule(s, f);
         s.chip().undo();
       }},
      {"undo a deletion", FirstOnly, wiredPair,
       [](Scene& s, Family f) {
         const Cells c = cellsOf(f);
         deleteClick(s, s.bench.cellPt(c.ax, c.ay));
         s.chip().cancelMode();
         s.chip().undo();
         // One undo brings back the module together with both its wires.
         ASSERT_EQ(s.parts().design.wires().size(), 2u);
       }},
      {"undo a toggle", FirstOnly, nothing,
       [](Scene& s, Family) {
         s.chip().enterBufferSwitchMode();
         s.e.click(s.bench.toggleBPt("LB"));
         s.chip().cancelMode();
         s.chip().undo();
       }},
      // Global Wires and wires are drawn again beneath the modules they run under.
      {"undo a placement beside a larger module", FirstOnly, besideALargerModule,
       [](Scene& s, Family) { s.chip().undo(); }},
      {"move a module beside a larger one", FirstOnly, besideALargerModule,
       [](Scene& s, Family) { s.e.drag(s.bench.cellPt(3, 2), s.bench.cellPt(1, 4), Left); }},
      // A cancel takes back every highlight the drag showed.
      {"Esc in the middle of a wire drag between Global Wires", FirstOnly, nothing,
       [](Scene& s, Family) {
         s.chip().enterWireMode();
         s.e.press(s.e.V(5, 2));
         // By now the drag has touched two wires, the one pressed on and the one under the
         // pointer. Clearing just the last would leave a highlight behind.
         s.e.move(s.e.H(3, 0), Left);
         s.chip().onChar(27, 1, 0);
         s.e.release(s.e.H(3, 0));
       }},
      {"Esc in the middle of a wire drag onto a pin", All, oneModule,
       [](Scene& s, Family) {
         s.chip().enterWireMode();
         // Taken from the size of the list so that the row suits each family. With the 13 cells of
         // the first model this is index 12, D1.
         const DevicePoint pin =
             s.bench.ioPinPt(static_cast<int>(s.parts().layout.ioCells().size()) - 1, 0);
         s.e.press(s.e.out(s.a));
         s.e.move(pin, Left);
         s.chip().onChar(27, 1, 0);
         s.e.release(pin);
       }},
      {"a generator moved on after a refused wire from its pin", FirstOnly, generatorOnPin,
       [](Scene& s, Family) {
         // Both pins are outputs, so the wire is refused. It starts where the generator sits, and
         // a highlight left on that pin would show once the generator has moved on to LA.
         s.e.wire(s.bench.pinPt("LB", 1), s.bench.pinPt("LC", 1));
         s.chip().cancelMode();
         const DevicePoint p = generatorGlyphPt(s);
         s.e.press(p);
         s.e.move(s.bench.pinPt("LA", 1), Left);
         s.e.release(s.bench.pinPt("LA", 1));
         ASSERT_EQ(s.parts().simulation->generators().size(), 1u);
       }},
      {"redo", FirstOnly, wiredPair,
       [](Scene& s, Family f) {
         const Cells c = cellsOf(f);
         deleteClick(s, s.bench.cellPt(c.ax, c.ay));
         s.chip().cancelMode();
         s.chip().undo();
         s.chip().redo();
         ASSERT_TRUE(s.parts().design.wires().empty());
       }},
  };
  static const std::vector<Row> all = [] {
    // The result is a copy of the table, five rows for each of the three interruptions, and one
    // more row: 16 added in total.
    std::vector<Row> out = table;
    // A reference, not a copy: the lambdas keep it long after this loop has ended, which works
    // because the list is static.
    for (const Interruption& in : interruptions()) {
      const std::string during = std::string(in.name) + " while ";
      out.push_back({during + "placing", All, nothing, [&in](Scene& s, Family f) {
                       const Cells c = cellsOf(f);
                       ASSERT_EQ(s.chip().beginPlaceIPmodule(Library, G01, ""), "");
                       s.e.move({40, 40});
                       in.act(s);
                       // Asked for after the interruption, since a scroll or zoom has moved the
                       // cell.
                       s.e.move(s.bench.cellPt(c.ax, c.ay));
                       s.e.click(s.bench.cellPt(c.ax, c.ay));
                       ASSERT_EQ(s.parts().design.circuits().size(), 1u);
                     }});
      out.push_back({during + "moving", All, wiredPair, [&in](Scene& s, Family f) {
                       const Cells c = cellsOf(f);
                       dragWith(
                           s, s.bench.cellPt(c.ax, c.ay),
                           [&s, c] { return s.bench.cellPt(c.freeX, c.freeY); }, in);
                     }});
      out.push_back({during + "wiring", FirstAnd459, unwiredPair, [&in](Scene& s, Family) {
                       // dragWith sends plain presses and moves, so wire mode must be entered
                       // first.
                       s.chip().enterWireMode();
                       dragWith(
                           s, s.e.out(s.a), [&s] { return s.e.in(s.b); }, in);
                     }});
      out.push_back({during + "dragging a probe", FirstOnly, oneModule, [&in](Scene& s, Family) {
                       // This goes through the chip's own command and then moves with no button
                       // held: the probe follows the pointer until the click drops it.
                       s.chip().createOscilloscopeProbe();
                       s.e.move({40, 40});
                       in.act(s);
                       s.e.move(s.e.out(s.a));
                       s.e.click(s.e.out(s.a));
                       ASSERT_EQ(s.parts().simulation->probes().size(), 1u);
                     }});
      out.push_back({during + "dragging a generator", FirstOnly, nothing, [&in](Scene& s, Family) {
                       s.parts().simulation->setGeneratorPlacedHook([](sProbe&) { return true; });
                       s.chip().createSignalGenerator();
                       s.e.move({40, 40});
                       in.act(s);
                       s.e.move(s.bench.pinPt("LB", 1));
                       s.e.click(s.bench.pinPt("LB", 1));
                       ASSERT_EQ(s.parts().simulation->generators().size(), 1u);
                     }});
    }
    // The twins keep a module in hand after a right click; the first model puts it back.
    out.push_back(
        {"a right click, a paint and Esc while moving", All, wiredPair, [](Scene& s, Family f) {
           const Cells c = cellsOf(f);
           const DevicePoint p = s.bench.cellPt(c.ax, c.ay);
           s.e.press(p);
           s.e.move({p.x + 20, p.y + 20}, Left);
           // The answer is laid ready before the right click that may ask for it.
           s.bench.ui.answerSetParameters({});
           s.chip().onRButtonDown(Right, p.x + 20, p.y + 20);
           s.bench.paint();
           // No button is held here. On the twins the module is still in hand during this move, so
           // Esc has something to take back.
           s.e.move({p.x + 50, p.y + 30});
           s.chip().onChar(27, 1, 0);
         }});
    return out;
  }();
  return all;
}

struct Case {
  // Points into the static list of rows(), which lives until the program ends and no longer
  // changes once built.
  const Row* row;
  Family family;
};

std::vector<Case> cases() {
  std::vector<Case> out;
  // row must stay a reference, as the address of a loop copy would dangle. The row "place" lists
  // three families and so gives three cases.
  for (const Row& row : rows()) {
    for (Family f : row.families) out.push_back({&row, f});
  }
  return out;
}

std::string caseName(const ::testing::TestParamInfo<Case>& info) {
  std::string name = std::string(familyName(info.param.family)) + "_" + info.param.row->name;
  // googletest takes letters, digits and underscores in these names, so "Esc while placing"
  // becomes Esc_while_placing. Names must stay distinct: two rows of one family that differ just
  // in punctuation would clash.
  for (char& ch : name) {
    // The cast matters because isalnum is undefined for negative char values.
    if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
  }
  return name;
}

// The first port, pin or Global Wire still highlighted, or "".
std::string highlighted(Scene& s) {
  for (const Circuit* c : s.parts().design.circuits()) {
    for (int port = 0; port < c->getPortCount(); ++port) {
      if (c->getPortFlag(port) != 0) return "port " + std::to_string(port) + " of a module";
    }
  }
  for (const auto& io : s.parts().layout.ioCells()) {
    if (io->getPortFlag(0) != 0 || io->getPortFlag(1) != 0) return "a pin of an I/O cell";
  }
  for (const auto& g : s.parts().layout.globalWires()) {
    if (g->isSelected() != 0) return "a Global Wire";
  }
  return "";
}

class ChipPictures : public ::testing::TestWithParam<Case> {};

TEST_P(ChipPictures, AfterTheGestureThePictureIsARepaint) {
  const Row& row = *GetParam().row;
  const Family family = GetParam().family;
  Scene s(family);
  row.setUp(s, family);
  // An ASSERT inside setUp returns from setUp alone, so the test has to stop itself before it uses
  // a scene that was not fully built.
  if (HasFatalFailure()) return;
  // The gesture starts from a repainted picture, so that only its own drawing is judged.
  s.bench.paint();
  row.gesture(s, family);
  if (HasFatalFailure()) return;
  // A deep copy, as the next paint draws over the bench's image.
  const QImage after = s.bench.image().copy();
  // A mode that picks nodes may still hold a highlight under the pointer. In other modes a set
  // flag is a leftover, and the pixel comparison can miss it, since a repaint may draw the same
  // highlight again.
  if (!s.parts().modes.picksNodes()) {
    EXPECT_EQ(highlighted(s), "") << "a highlight no gesture holds";
  }
  s.bench.paint();
  const Difference d = compare(after, s.bench.image());
  if (row.mark == nullptr) {
    EXPECT_EQ(d.pixels, 0) << "differ from a repaint: " << d.where();
    // Saves both pictures of a failing case when the variable names a directory, which must exist
    // already, as saving does not create it.
    if (d.pixels != 0 && std::getenv("CHIP_PICTURES_DIR") != nullptr) {
      std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
      // Keeps the part after the last slash, which is the name from caseName. A slash left in
      // would be read as a directory.
      name = name.substr(name.rfind('/') + 1);
      const std::string base = std::string(std::getenv("CHIP_PICTURES_DIR")) + "/" + name;
      after.save(QString::fromStdString(base + "-gesture.png"));
      s.bench.image().save(QString::fromStdString(base + "-repaint.png"));
    }
  } else {
    // A row with a mark has to differ. Once its gesture stops leaving a trace the row fails, and
    // its mark must be taken out.
    EXPECT_GT(d.pixels, 0) << "listed as leaving a mark: " << row.mark;
  }
}

INSTANTIATE_TEST_SUITE_P(Gestures, ChipPictures, ::testing::ValuesIn(cases()), caseName);

}  // namespace
}  // namespace quor::testing
