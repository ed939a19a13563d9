#pragma once
// The CORECELLBITSTREAM: text of an IPmodule cell: 13 words of four hex digits, 208 switch bits,
// most significant bit first. The bits fill image 1 from its last index down to 0, then image 2
// the same way: the first bit is switch 103 of coreRam1, the last switch 0 of coreRam2.

#include <cstdint>
#include <span>
#include <string_view>

namespace quor {

// Decodes the text into the two images (each entry 0 or 1) and returns 1. The number of words read
// is (size of image 1 + size of image 2) / 16; only the first 255 characters of the text count.
// A missing word ("Missing corecellbitstream fields:  " + the text) or one that does not begin
// with four hex digits ("Error in IPmodule Lib corecellbitstream data:  " + the word) is shown
// (caption "info") and gives 0; the images may then be partly written.
int parseCoreCellBitstream(std::string_view text, std::span<std::int32_t> image1,
                           std::span<std::int32_t> image2);

}  // namespace quor
