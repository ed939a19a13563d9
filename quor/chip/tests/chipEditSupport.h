#pragma once
// What the editing tests share beyond the gestures: the test library of modules.

#include <string>

#include "chipTestSupport.h"
#include "quor/chip/testing/ChipGestures.h"

namespace quor::testing {

using Editor = ChipGestures;

inline std::string testLibrary() { return std::string(CHIP_TEST_DATA) + "/Test Modules"; }

}  // namespace quor::testing
