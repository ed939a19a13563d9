// The CORECELLBITSTREAM: text of a cell into its two switch images.

#include <array>
#include <cstdint>

#include "fuzzSupport.h"
#include "quor/model/fabric/coreCellBitstream.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::boxes();
  std::array<std::int32_t, 104> image1{};
  std::array<std::int32_t, 104> image2{};
  quor::parseCoreCellBitstream(fuzz::asText(data, size), image1, image2);
  for (std::int32_t bit : image1) {
    if (bit != 0 && bit != 1) fuzz::fail("a switch bit that is neither 0 nor 1");
  }
  return 0;
}
