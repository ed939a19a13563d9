#pragma once
// What the editing tests share beyond the gestures: the test library of modules.

#include <string>

#include "chipTestSupport.h"
#include "quor/chip/testing/ChipGestures.h"

namespace quor::testing {

using Editor = ChipGestures;

// G01 at (2, 2) with three wires: into its input from H(2, 0), from its output to V(2, 2) and to
// the input of a G01 at (3, 2).
inline Circuit* wiredModule(Editor& e) {
  Circuit* g22 = e.G(2, 2);
  Circuit* g32 = e.G(3, 2);
  e.wire(e.H(2, 0), e.in(g22));
  e.wire(e.out(g22), e.V(2, 2));
  e.wire(e.out(g22), e.in(g32));
  e.chip().cancelMode();
  EXPECT_EQ(e.parts().design.wires().size(), 3u);
  return g22;
}

inline std::string testLibrary() { return std::string(CHIP_TEST_DATA) + "/Test Modules"; }

}  // namespace quor::testing
