/*
 * Draws wires between I/O cell pins and circuit contacts on the second and third chip models and
 * checks the rule that answers each attempt. A test first calls makeModel, which builds a new
 * bench with gestures on top of it, then places circuits and passes two points to wire(). That
 * returns the text of the rule, while the design's wires and the circuits' port links show what
 * the attempt left behind. Texts are compared in full, so a changed word in a message fails here.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>

#include "chipEditSupport.h"
#include "quor/model/placed/Wire.h"
#include "twinSupport.h"

namespace quor::testing {
namespace {

// Model 3's I/O cells by list index: Lk 2(k-1), Rk 2(k-1)+1, Tk 8+2(k-1), Bk 9+2(k-1). Model 2:
// L1 0, R1 1, L2 2, R2 3, T1 4, T2 5. Pin 0 is the input, pin 1 the output.
constexpr int In = 0;
constexpr int Out = 1;
int L(int k) { return 2 * (k - 1); }
int R(int k) { return 2 * (k - 1) + 1; }
// L and R also fit the start of model 2's list, but B fits model 3 alone: B(4) is 9 + 6 = 15, and
// model 2 has only indexes 0 to 5. Tests on model 2 therefore give a top cell as a plain index.
int B(int k) { return 9 + 2 * (k - 1); }

class TwinRules : public ::testing::Test {
 public:
  void makeModel(int model) {
    // One bench at a time: each installs its recorders for its lifetime.
    e.reset();
    // Without this reset the assignment below would build the new bench while the old one is still
    // alive, since make_unique runs before the old pointer is released.
    bench.reset();
    bench = std::make_unique<ChipBench>(twinOptions({testLibrary()}), twinMaker(model));
    e = std::make_unique<ChipGestures>(*bench);
  }
  ChipModel& chip() { return bench->chip(); }
  ChipParts& parts() { return bench->parts(); }
  // Places another G01 on every call, so a test that needs one circuit twice has to keep the
  // pointer.
  Circuit* G(int column, int row) { return bench->placeAt(Library, G01, column, row); }
  DevicePoint pin(int io, int which) { return bench->ioPinPt(io, which); }
  // A wire drawn from a to b; the rule's text.
  std::string wire(DevicePoint a, DevicePoint b) {
    e->wire(a, b);
    return e->lastRule();
  }

  std::unique_ptr<ChipBench> bench;
  // Declared after the bench, so it is destroyed before the bench it was built on.
  std::unique_ptr<ChipGestures> e;
};

constexpr const char* Allowed = "Connection allowed";

TEST_F(TwinRules, ThirdModelNeighbours) {
  struct Case {
    const char* name;
    // A function rather than two stored points, because the ends exist only once makeModel has
    // run: calling it places the circuits on the current case's bench.
    std::function<std::pair<DevicePoint, DevicePoint>(TwinRules&)> ends;
    const char* rule;
  };
  const Case cases[] = {
      {"L1 out -> G(1,1) in",
       [](TwinRules& t) {
         return std::pair{t.pin(L(1), Out), t.e->in(t.G(1, 1))};
       },
       Allowed},
      {"L1 out -> G(2,1) in",
       [](TwinRules& t) {
         return std::pair{t.pin(L(1), Out), t.e->in(t.G(2, 1))};
       },
       Allowed},
      {"G(1,1) out -> G(3,1) in",
       [](TwinRules& t) {
         return std::pair{t.e->out(t.G(1, 1)), t.e->in(t.G(3, 1))};
       },
       Allowed},
      {"G(5,4) out -> R4 in",
       [](TwinRules& t) {
         return std::pair{t.e->out(t.G(5, 4)), t.pin(R(4), In)};
       },
       Allowed},
      {"G(5,4) out -> B4 in",
       [](TwinRules& t) {
         return std::pair{t.e->out(t.G(5, 4)), t.pin(B(4), In)};
       },
       Allowed},
      {"G(3,1) out -> G(1,1) in",
       [](TwinRules& t) {
         return std::pair{t.e->out(t.G(3, 1)), t.e->in(t.G(1, 1))};
       },
       "There is no way to directly connect these nodes"},
      {"G(1,1) out -> G(1,3) in",
       [](TwinRules& t) {
         return std::pair{t.e->out(t.G(1, 1)), t.e->in(t.G(1, 3))};
       },
       "There is no way to directly connect these nodes"},
      {"L1 out -> G(3,1) in",
       [](TwinRules& t) {
         // With an I/O cell as the source the refusal says "these two nodes"; between two circuits
         // it says "these nodes".
         return std::pair{t.pin(L(1), Out), t.e->in(t.G(3, 1))};
       },
       "There is no way to directly connect these two nodes"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    makeModel(3);
    const auto [a, b] = c.ends(*this);
    EXPECT_EQ(wire(a, b), c.rule);
    // A refused attempt must leave no wire behind; the new bench per case makes the count exactly
    // 0 or 1.
    EXPECT_EQ(parts().design.wires().size(), std::string(c.rule) == Allowed ? 1u : 0u);
  }
}

TEST_F(TwinRules, SecondModelRefusals) {
  makeModel(2);
  Circuit* g = G(1, 1);
  // Both ends are inputs too, yet the I/O cell text is expected, so that rule has to win over the
  // one about two inputs. The same holds for the contact wired to itself below.
  EXPECT_EQ(wire(pin(L(1), In), pin(R(1), In)), "Cannot connect two IO Cell connectors");
  EXPECT_EQ(wire(e->out(g), pin(L(1), Out)), "Cannot connect two inputs or two outputs");
  EXPECT_EQ(wire(e->in(g), e->in(g)), "Cannot connect a circuit contact to itself");
  EXPECT_TRUE(parts().design.wires().empty());
  // Its own output into its input: route kind -1, allowed.
  EXPECT_EQ(wire(e->out(g), e->in(g)), Allowed);
  EXPECT_EQ(parts().design.wires().size(), 1u);
}

TEST_F(TwinRules, OneConnectionIntoAnInput) {
  makeModel(3);
  Circuit* g = G(1, 1);
  EXPECT_EQ(wire(pin(L(1), Out), e->in(g)), Allowed);
  // The source is a different cell, so it is the occupied input that refuses, not a repeated wire.
  EXPECT_EQ(wire(pin(L(2), Out), e->in(g)),
            "Sorry, only one connection is allowed to an input contact");
  EXPECT_EQ(parts().design.wires().size(), 1u);
}

TEST_F(TwinRules, AReleaseOnNothingOrAClickAreaIsRefused) {
  makeModel(2);
  Circuit* g = G(1, 1);
  const DevicePoint targets[] = {{700, 500}, bench->ioRectAPt(4)};
  for (const DevicePoint target : targets) {
    SCOPED_TRACE(::testing::PrintToString(target));
    // Counted anew for each target, so that exactly one more sound is proved to come from this
    // release.
    const std::size_t before = bench->sound.calls().size();
    EXPECT_EQ(wire(e->out(g), target), "Cannot connect here");
    EXPECT_TRUE(parts().design.wires().empty());
    ASSERT_EQ(bench->sound.calls().size(), before + 1);
    EXPECT_EQ(cues(bench->sound).back(), "Error.wav");
    EXPECT_EQ(parts().modes.wirePending(), 0);
  }
}

TEST_F(TwinRules, InputClassesStartFromTheFixedInput) {
  const char* tri = "(TRI01) Three Inputs";
  // TRI01 (fixed input 1) at (3, 2): from (2, 2) code 3, then (3, 1) code 4 fills the class.
  makeModel(3);
  Circuit* t = bench->placeAt("Test Modules", tri, 3, 2);
  EXPECT_EQ(wire(e->out(G(2, 2)), e->in(t, 0)), Allowed);
  // Input 1 is still empty here; the refusal comes from the class that the wire into input 0
  // already filled.
  EXPECT_EQ(wire(e->out(G(3, 1)), e->in(t, 1)),
            "Sorry, only one connection is allowed to an input contact");
  // From (3, 3), code 1, another class.
  EXPECT_EQ(wire(e->out(G(3, 3)), e->in(t, 1)), Allowed);
  // Input 0 still shows its first wire, with link index 3 from (2, 2): neither the refused wire
  // nor the later one into input 1 changed it.
  EXPECT_EQ(t->getPortLink(0), 1);
  EXPECT_EQ(t->getPortLink2(0), 1);
  EXPECT_EQ(t->getPortRecord(0).linkIndex, 3);
}

TEST_F(TwinRules, ASecondInputOfAClassSwitchesToPathMode) {
  makeModel(3);
  Circuit* d = bench->placeAt("Test Modules", "(DUO01) Two Inputs", 3, 2);
  ASSERT_NE(d, nullptr);
  EXPECT_EQ(wire(e->out(G(2, 2)), e->in(d, 0)), Allowed);
  // The same two neighbours and codes as in the TRI01 test, but here the second wire is accepted.
  // It is counted by getPortLink2 and not by getPortLink, and its code 4 becomes the link index.
  EXPECT_EQ(wire(e->out(G(3, 1)), e->in(d, 1)), Allowed);
  EXPECT_EQ(d->getPortLink(1), 0);
  EXPECT_EQ(d->getPortLink2(1), 1);
  EXPECT_EQ(d->getPortRecord(1).linkIndex, 4);

  // Wires are listed in drawing order, so index 1 is the wire into input 1. Deleting it has to
  // clear the count and also put the link index back to -1.
  parts().edits.deleteWire(*parts().design.wires()[1]);
  EXPECT_EQ(d->getPortLink(1), 0);
  EXPECT_EQ(d->getPortLink2(1), 0);
  EXPECT_EQ(d->getPortRecord(1).linkIndex, -1);
}

TEST_F(TwinRules, AnOutputFeedsSeveralIOCells) {
  makeModel(2);
  Circuit* g = G(1, 1);
  // The output is the circuit's last port.
  const int output = g->getPortCount() - 1;
  EXPECT_EQ(wire(e->out(g), pin(R(1), In)), Allowed);
  EXPECT_EQ(wire(e->out(g), pin(4, In)), Allowed);
  EXPECT_EQ(g->getLinkCount(output), 2);
  // Removes the wire to R1 only; the one to T1, index 4, must keep its link on the shared output.
  parts().edits.deleteWire(*parts().design.wires()[0]);
  EXPECT_EQ(g->getLinkCount(output), 1);
  EXPECT_EQ(parts().design.wires().size(), 1u);
}

}  // namespace
}  // namespace quor::testing
