#pragma once
// The fabric's global multiplexer record: six words, kept for the chip models that carry it.

#include <array>
#include <cstdint>

namespace quor {

struct globMux {
  std::array<std::int32_t, 6> words{};
};

}  // namespace quor
