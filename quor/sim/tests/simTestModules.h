#pragma once
// The simulation tests' own modules, in tests/data/Sim Modules.

#include <string>

namespace quor {

inline std::string simModule(const std::string& id) {
  return std::string(TEST_SOURCE_DIR) + "/data/Sim Modules/" + id + ".amm";
}

}  // namespace quor
