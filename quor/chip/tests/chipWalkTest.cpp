// A seeded random walk of gestures on each chip model, at zoom 1 and at zoom 2: modules placed,
// moved and deleted, wires drawn by drags and by clicks, probes and generators dragged, I/O cell
// elements switched, undo and redo, with paints, scrolls, zooms, saves and right clicks falling in
// the middle of the drags. After every gesture
//  - the picture is what a full repaint draws,
//  - no port, pin or Global Wire is highlighted while no mode picks nodes,
//  - the design file written then reads into a fresh model without load errors, and that model
//    writes the very same file;
// and at the end, on the first model, undo all leaves the empty design and redo all the design as
// it stood. A failure names the seed, the step and the gestures that led to it.

#include <gtest/gtest.h>

#include <QImage>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "chipFamilies.h"
#include "chipTestSupport.h"
#include "quor/chip/testing/ChipGestures.h"
#include "quor/model/placed/IOCellBase.h"
#include "quor/model/placed/Wire.h"
#include "quor/model/placed/ZoneMarker.h"
#include "quor/sim/oProbe.h"
#include "quor/sim/sProbe.h"

namespace quor::testing {
namespace {

const char* const Entries[] = {G01, G06, F07, RAW01, "(INT01) Integrator"};

// A place on the picture, found again after a zoom or a scroll.
using Target = std::function<DevicePoint()>;

// A design file as a design: its module records and its wires (each a pair of lines) in sorted
// order, the other lines as they stand. Undo and redo put a module back at the end of the list,
// which changes the order in which the file names modules, not the design.
std::string asDesign(const std::string& text) {
  std::vector<std::string> lines;
  for (std::size_t start = 0; start < text.size();) {
    const std::size_t end = text.find('\n', start);
    lines.push_back(text.substr(start, end - start));
    start = end == std::string::npos ? text.size() : end + 1;
  }
  std::string out;
  std::vector<std::string> modules;
  std::vector<std::string> wires;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (lines[i] == "IPMODULE:" || lines[i] == "MACRO:") {
      std::string block;
      while (i < lines.size() && lines[i] != "END:") block += lines[i++] + "\n";
      modules.push_back(block);
    } else if (lines[i] == "WIRES:") {
      for (++i; i + 1 < lines.size() && lines[i] != "END:"; i += 2) {
        wires.push_back(lines[i] + "\n" + lines[i + 1] + "\n");
      }
    } else {
      out += lines[i] + "\n";
    }
  }
  std::sort(modules.begin(), modules.end());
  std::sort(wires.begin(), wires.end());
  for (const std::string& m : modules) out += m;
  for (const std::string& w : wires) out += w;
  return out;
}

class Walk {
 public:
  Walk(Family family, float zoom, unsigned seed)
      : family_(family),
        zoom_(zoom),
        bench_(ChipBenchOptions{}, maker(family)),
        e_(bench_),
        reader_(ChipBenchOptions{}, maker(family)),
        random_(seed) {
    reader_.ui.expectLoadErrors(1 << 30);
    if (first()) {
      // The generator's dialog is answered OK.
      parts().simulation->setGeneratorPlacedHook([](sProbe&) { return true; });
    }
    if (zoom_ != 1.0f) bench_.zoomTo(zoom_);
  }

  // The gestures; "" when every check held, else what failed.
  std::string run(int steps) {
    for (step_ = 0; step_ < steps && failure_.empty(); ++step_) {
      gesture();
      // A wire started by a click shows its rubber band until it ends: it ends here.
      if (failure_.empty() && parts().modes.wirePending()) esc();
      if (failure_.empty()) check();
    }
    if (failure_.empty() && first()) undoAllRedoAll();
    return failure_.empty() ? std::string() : report();
  }

 private:
  ChipModel& chip() { return bench_.chip(); }
  ChipParts& parts() { return bench_.parts(); }
  bool first() const { return family_ == Family::First; }

  // --- chance ---
  int below(int n) { return std::uniform_int_distribution<int>(0, n - 1)(random_); }
  bool chance(double p) { return std::uniform_real_distribution<double>(0.0, 1.0)(random_) < p; }
  template <class T>
  const T& one(const std::vector<T>& items) {
    return items[static_cast<std::size_t>(below(static_cast<int>(items.size())))];
  }

  void note(const std::string& text) { log_.push_back(std::to_string(step_) + ": " + text); }

  // --- places ---
  bool visible(DevicePoint p) const {
    return p.x >= 2 && p.y >= 2 && p.x < bench_.canvas.getWidth() - 2 &&
           p.y < bench_.canvas.getHeight() - 2;
  }
  // The point held inside the view: the pointer cannot leave it.
  DevicePoint inView(DevicePoint p) const {
    return {std::clamp(p.x, 2, bench_.canvas.getWidth() - 3),
            std::clamp(p.y, 2, bench_.canvas.getHeight() - 3)};
  }
  DevicePoint world(WorldPoint p) const { return bench_.canvas.worldToDevice(p.x, p.y); }
  Target anywhere() {
    const DevicePoint p{below(bench_.canvas.getWidth() - 4) + 2,
                        below(bench_.canvas.getHeight() - 4) + 2};
    const WorldPoint w = bench_.canvas.deviceToWorld(p.x, p.y);
    return [this, w] { return world(w); };
  }
  // Of the targets, one that is in view now; else a point anywhere.
  Target oneInView(const std::vector<Target>& targets) {
    std::vector<Target> shown;
    for (const Target& t : targets) {
      if (visible(t())) shown.push_back(t);
    }
    return shown.empty() ? anywhere() : one(shown);
  }
  Target cell() {
    std::vector<Target> cells;
    for (const auto& marker : parts().layout.zoneMarkers()) {
      const WorldPoint w{marker->getX(), marker->getY()};
      const int dx = below(9) - 4;
      const int dy = below(9) - 4;
      cells.push_back([this, w, dx, dy] {
        const DevicePoint p = world(w);
        return DevicePoint{p.x + dx, p.y + dy};
      });
    }
    return oneInView(cells);
  }
  std::vector<Target> modules() {
    std::vector<Target> out;
    for (Circuit* c : parts().design.circuits()) {
      out.push_back([this, c] { return world({c->getX(), c->getY()}); });
    }
    return out;
  }
  Target node() {
    std::vector<Target> nodes;
    for (Circuit* c : parts().design.circuits()) {
      for (int port = 0; port < c->getPortCount(); ++port) {
        nodes.push_back([this, c, port] { return bench_.portPt(*c, port); });
      }
    }
    const int cells = static_cast<int>(parts().layout.ioCells().size());
    for (int i = 0; i < cells; ++i) {
      for (int pin = 0; pin < 2; ++pin) {
        nodes.push_back([this, i, pin] { return bench_.ioPinPt(i, pin); });
      }
    }
    const auto& wires = parts().layout.globalWires();
    for (int k = 0; k < 6 && !wires.empty(); ++k) {
      const GWire& g = *wires[static_cast<std::size_t>(below(static_cast<int>(wires.size())))];
      const float t = 0.1f + 0.8f * static_cast<float>(below(1000)) / 1000.0f;
      const WorldPoint w{g.getValue1() + (g.getValue3() - g.getValue1()) * t,
                         g.getValue2() + (g.getValue4() - g.getValue2()) * t};
      nodes.push_back([this, w] { return world(w); });
      const int h = below(11);
      const int v = 11 + below(12);
      nodes.push_back([this, h, v] { return bench_.junctionPt(h, v); });
    }
    nodes.push_back(anywhere());
    return oneInView(nodes);
  }
  Target wirePoint() {
    std::vector<Target> points;
    for (const Wire* w : parts().design.wires()) {
      const float t = 0.3f + 0.4f * static_cast<float>(below(100)) / 100.0f;
      const WorldPoint a = w->getStart();
      const WorldPoint b = w->getEnd();
      const WorldPoint p{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t};
      points.push_back([this, p] { return world(p); });
    }
    return points.empty() ? anywhere() : oneInView(points);
  }
  template <class Glyph>
  Target glyph(const Glyph& g) {
    return [this, &g] { return glyphCentre(bench_.canvas, g); };
  }
  std::vector<Target> glyphs() {
    std::vector<Target> out;
    if (ChipSimulation* simulation = parts().simulation) {
      for (oProbe* probe : simulation->probes()) out.push_back(glyph(*probe));
      for (const auto& generator : simulation->generators()) out.push_back(glyph(*generator));
    }
    return out;
  }
  // A point where a right click finds nothing: no probe, generator, Global Wire or module.
  DevicePoint empty() {
    for (int k = 0; k < 200; ++k) {
      const DevicePoint p = anywhere()();
      if (parts().layout.globalWireAt(p.x, p.y) != nullptr) continue;
      bool hit = false;
      for (Circuit* c : parts().design.circuits()) hit = hit || c->hitTestSymbol(p.x, p.y) != 0;
      if (ChipSimulation* simulation = parts().simulation) {
        for (oProbe* probe : simulation->probes()) hit = hit || probe->hitTest(p.x, p.y) != 0;
        for (const auto& g : simulation->generators()) hit = hit || g->hitTest(p.x, p.y) != 0;
      }
      if (!hit) return p;
    }
    return {2, 2};
  }

  // --- what the view does ---
  // On the first model a right click ends a move first: the module back at its cell may be
  // under the pointer, and its parameters dialog is answered Cancel.
  void rightClick(DevicePoint p) {
    bench_.ui.answerSetParameters({});
    chip().onRButtonDown(Right, p.x, p.y);
  }
  void esc() {
    note("Esc");
    chip().onChar(27, 1, 0);
  }
  void scroll() {
    const DevicePoint at{below(bench_.canvas.getWidth() + 1), below(bench_.canvas.getHeight() + 1)};
    note("scroll to (" + std::to_string(at.x) + ", " + std::to_string(at.y) + ")");
    bench_.scrollTo(at.x, at.y);
  }
  void zoom() {
    const float z = bench_.canvas.getZoom() == zoom_ ? zoom_ * 1.25f : zoom_;
    note("zoom " + std::to_string(z));
    bench_.zoomTo(z);
  }
  // A save, as the document's: the file is written and checked, and the view paints.
  void save() {
    note("save");
    checkFile();
  }
  // What the view does by itself: a paint, a scroll or a zoom.
  void view(int which) {
    switch (which) {
      case 0:
        note("paint");
        bench_.paint();
        break;
      case 1:
        scroll();
        break;
      default:
        zoom();
        break;
    }
  }
  // Something that may fall in the middle of a drag.
  void disturb(bool moving = false) {
    const int which = below(12);
    if (which < 3) {
      view(which);
    } else if (which == 3) {
      save();
    } else if (which == 4 && moving) {
      note("right click");
      rightClick(empty());
    }
  }

  // --- gestures ---
  void gesture() {
    if (zoom_ != 1.0f && chance(0.2)) scroll();
    const int n = first() ? 14 : 10;
    switch (below(n)) {
      case 0:
      case 1:
        return place();
      case 2:
      case 3:
        return move();
      case 4:
      case 5:
        return wire(chance(0.3));
      case 6:
        return erase();
      case 7:
        return chance(0.5) ? esc() : view();
      case 8:
        return view();
      case 9:
        return chance(0.5) ? esc() : place();
      case 10:
        return probe();
      case 11:
        return generator();
      case 12:
        return toggle();
      default:
        if (chance(0.5)) {
          note("undo");
          chip().undo();
        } else {
          note("redo");
          chip().redo();
        }
        return;
    }
  }

  void view() { view(below(3)); }

  void place() {
    const char* entry = Entries[below(5)];
    chip().cancelMode();
    if (!chip().beginPlaceIPmodule(Library, entry, "").empty()) return;
    const Target to = cell();
    note(std::string("place ") + entry + " at " + point(to()));
    e_.move(anywhere()());
    disturb();
    e_.move(inView(to()));
    e_.click(inView(to()));
    // The twins hold the next one: it is put down, or kept in hand.
    if (!first() && chance(0.5)) esc();
  }

  void move() {
    if (chance(0.8)) chip().cancelMode();
    if (parts().design.circuits().empty()) return place();
    const Target from = oneInView(modules());
    const Target to = cell();
    // The first model copies the module pressed with Ctrl.
    const int flags = first() && chance(0.2) ? Left | Ctrl : Left;
    note(std::string(flags & Ctrl ? "copy from " : "move from ") + point(from()) + " to " +
         point(to()));
    const DevicePoint p = inView(from());
    e_.press(p, flags);
    e_.move(inView({p.x + 12, p.y + 9}), flags);
    disturb(true);
    e_.move(inView(to()), flags);
    if (chance(0.1)) esc();
    e_.release(inView(to()), flags);
  }

  void wire(bool byClicks) {
    chip().cancelMode();
    if (chance(0.1)) {
      chip().enterBufferSwitchMode();
    } else {
      chip().enterWireMode();
    }
    const Target a = node();
    const Target b = node();
    note(std::string(byClicks ? "wire by clicks " : "wire ") + point(a()) + " - " + point(b()));
    if (byClicks) {
      e_.click(inView(a()));
      e_.move(inView(b()));
      disturb();
      e_.move(inView(b()));
      e_.click(inView(b()));
    } else {
      const DevicePoint p = inView(a());
      e_.press(p);
      e_.move(inView({p.x + 6, p.y + 6}), Left);
      disturb();
      e_.move(inView(b()), Left);
      if (chance(0.15)) esc();
      e_.release(inView(b()));
    }
    if (chance(0.5)) chip().cancelMode();
  }

  void erase() {
    chip().cancelMode();
    chip().enterDeleteMode();
    Target at;
    switch (below(5)) {
      case 0:
        at = oneInView(modules());
        break;
      case 1:
      case 2:
        at = wirePoint();
        break;
      case 3:
        at = oneInView(glyphs());
        break;
      default:
        at = node();
        break;
    }
    note("delete at " + point(at()));
    e_.click(inView(at()));
    if (chance(0.5)) chip().cancelMode();
  }

  void toggle() {
    chip().cancelMode();
    chip().enterBufferSwitchMode();
    const auto& cells = parts().layout.ioCells();
    const IOCellBase& io = *cells[static_cast<std::size_t>(below(static_cast<int>(cells.size())))];
    const bool a = chance(0.5);
    const DeviceRect r = a ? io.getRectA() : io.getRectB();
    const DevicePoint p{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
    note("switch at " + point(p));
    e_.click(inView(p));
    chip().cancelMode();
  }

  // A drag of a probe or generator: a new one from its command, or a placed one picked up.
  void drag(bool fresh, const std::function<void()>& create, const Target& pickUp,
            const Target& to) {
    if (fresh) {
      create();
      e_.move(anywhere()());
      disturb();
      e_.move(inView(to()));
      if (chance(0.15)) esc();
      e_.click(inView(to()));
      return;
    }
    chip().cancelMode();
    const DevicePoint p = inView(pickUp());
    e_.press(p);
    e_.move(inView({p.x + 7, p.y + 5}), Left);
    disturb();
    e_.move(inView(to()), Left);
    if (chance(0.15)) esc();
    e_.release(inView(to()));
  }

  void probe() {
    ChipSimulation& simulation = *parts().simulation;
    const bool fresh = simulation.probes().empty() || chance(0.5);
    const Target to = node();
    const Target from = simulation.probes().empty() ? anywhere() : glyph(*one(simulation.probes()));
    note(std::string(fresh ? "new probe to " : "probe from " + point(from()) + " to ") +
         point(to()));
    drag(
        fresh, [this] { chip().createOscilloscopeProbe(); }, from, to);
  }

  void generator() {
    ChipSimulation& simulation = *parts().simulation;
    const bool fresh = simulation.generators().empty() || chance(0.5);
    std::vector<Target> pins;
    const int cells = static_cast<int>(parts().layout.ioCells().size());
    for (int i = 0; i < cells; ++i) pins.push_back([this, i] { return bench_.ioPinPt(i, 1); });
    const Target to = chance(0.8) ? oneInView(pins) : node();
    Target from = anywhere();
    if (!simulation.generators().empty()) {
      from = glyph(*simulation.generators()[static_cast<std::size_t>(
          below(static_cast<int>(simulation.generators().size())))]);
    }
    note(std::string(fresh ? "new generator to " : "generator from " + point(from()) + " to ") +
         point(to()));
    drag(
        fresh, [this] { chip().createSignalGenerator(); }, from, to);
  }

  // --- checks ---
  void fail(const std::string& what) {
    if (failure_.empty()) failure_ = what;
  }

  void check() {
    checkPicture();
    checkHighlights();
    checkFile();
  }

  void checkPicture() {
    const QImage after = bench_.image().copy();
    bench_.paint();
    const Difference d = compare(after, bench_.image());
    if (d.pixels == 0) return;
    if (const char* dir = std::getenv("CHIP_PICTURES_DIR")) {
      const std::string base = std::string(dir) + "/walk-" + familyName(family_);
      after.save(QString::fromStdString(base + "-gesture.png"));
      bench_.image().save(QString::fromStdString(base + "-repaint.png"));
    }
    fail("the picture differs from a repaint: " + d.where());
  }

  void checkHighlights() {
    if (parts().modes.picksNodes()) return;
    for (const Circuit* c : parts().design.circuits()) {
      for (int port = 0; port < c->getPortCount(); ++port) {
        if (c->getPortFlag(port) != 0) return fail("a module's port stays highlighted");
      }
    }
    for (const auto& io : parts().layout.ioCells()) {
      if (io->getPortFlag(0) != 0 || io->getPortFlag(1) != 0)
        return fail("an I/O cell's pin stays highlighted");
    }
    for (const auto& g : parts().layout.globalWires()) {
      if (g->isSelected() != 0) return fail("a Global Wire stays highlighted");
    }
  }

  // What a save writes; the view paints after it.
  std::string written() {
    std::string text;
    parts().files.writeCircuitFile(text);
    bench_.paint();
    return text;
  }

  void checkFile() {
    const std::string text = written();
    reader_.renew();
    const std::string path = reader_.startDirectory() + "/walk.ckt";
    writeText(path, text);
    const std::size_t errors = reader_.ui.loadErrorTexts().size();
    readDesign(reader_, path);
    if (reader_.ui.loadErrorTexts().size() != errors)
      return fail("the file reads back with load errors:\n" + reader_.ui.loadErrorTexts().back() +
                  "\n" + text);
    std::string again;
    reader_.parts().files.writeCircuitFile(again);
    if (again != text) fail("the file read back writes another one:\n" + text + "\n---\n" + again);
  }

  void undoAllRedoAll() {
    step_ = -1;
    chip().cancelMode();
    const std::string before = written();
    const auto& history = parts().history->history();
    const auto& redo = parts().history->redoList();
    // What an undo of the walk left in the redo list stays there: redo all takes back what undo
    // all undid.
    const std::size_t leftToRedo = redo.size();
    for (int guard = 0; !history.empty() && guard < 10000 && failure_.empty(); ++guard) {
      note("undo");
      chip().undo();
      checkPicture();
    }
    reader_.renew();
    std::string empty;
    reader_.parts().files.writeCircuitFile(empty);
    if (failure_.empty() && written() != empty) fail("undo all leaves a design:\n" + written());
    for (int guard = 0; redo.size() > leftToRedo && guard < 10000 && failure_.empty(); ++guard) {
      note("redo");
      chip().redo();
      checkPicture();
    }
    const std::string after = written();
    if (failure_.empty() && asDesign(after) != asDesign(before))
      fail("redo all gives another design:\n" + before + "\n---\n" + after);
  }

  std::string point(DevicePoint p) const {
    return "(" + std::to_string(p.x) + ", " + std::to_string(p.y) + ")";
  }

  std::string report() const {
    std::string text = std::string(familyName(family_)) + " at zoom " + std::to_string(zoom_) +
                       ", step " + std::to_string(step_) + ": " + failure_ + "\nlast gestures:\n";
    // CHIP_WALK_LOG set: every gesture of the walk.
    const std::size_t from =
        log_.size() > 30 && std::getenv("CHIP_WALK_LOG") == nullptr ? log_.size() - 30 : 0;
    for (std::size_t i = from; i < log_.size(); ++i) text += "  " + log_[i] + "\n";
    return text;
  }

  Family family_;
  float zoom_;
  ChipBench bench_;
  ChipGestures e_;
  // A second bench into which every file written is read back.
  ChipBench reader_;
  std::mt19937 random_;
  int step_ = 0;
  std::vector<std::string> log_;
  std::string failure_;
};

struct WalkCase {
  Family family;
  float zoom;
};

class ChipWalk : public ::testing::TestWithParam<WalkCase> {};

// One seed of a few hundred gestures. CHIP_WALK_SEEDS=first-last (and CHIP_WALK_STEPS) walks
// many seeds instead, to look for what a change broke.
TEST_P(ChipWalk, EveryGestureLeavesARepaintAndAFileThatReadsBack) {
  unsigned first = 41;
  unsigned last = 41;
  int steps = 300;
  if (const char* seeds = std::getenv("CHIP_WALK_SEEDS")) {
    std::sscanf(seeds, "%u-%u", &first, &last);
    last = std::max(first, last);
  }
  if (const char* count = std::getenv("CHIP_WALK_STEPS")) steps = std::atoi(count);
  for (unsigned seed = first; seed <= last; ++seed) {
    Walk walk(GetParam().family, GetParam().zoom, seed);
    const std::string failure = walk.run(steps);
    ASSERT_TRUE(failure.empty()) << "seed " << seed << ": " << failure;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Gestures, ChipWalk,
    ::testing::Values(WalkCase{Family::First, 1.0f}, WalkCase{Family::First, 2.0f},
                      WalkCase{Family::Model384, 1.0f}, WalkCase{Family::Model384, 2.0f},
                      WalkCase{Family::Model459, 1.0f}, WalkCase{Family::Model459, 2.0f}),
    [](const ::testing::TestParamInfo<WalkCase>& info) {
      return std::string(familyName(info.param.family)) + "_zoom" +
             std::to_string(static_cast<int>(info.param.zoom));
    });

}  // namespace
}  // namespace quor::testing
