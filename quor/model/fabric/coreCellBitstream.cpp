/*
 * Turns the hexadecimal words of a core cell's bit stream into two images of single switches. The
 * words are read as one run of bits, highest bit first, that fills the first image from its last
 * element down to 0 and then the second in the same way. A missing or malformed word shows a
 * message and gives 0, by which time the images may be partly written.
 */
#include "quor/model/fabric/coreCellBitstream.h"

#include <cstddef>
#include <string>

#include "platform/messages.h"

namespace quor {
namespace {

// The reader keeps bit-stream lines in a buffer of this many characters.
constexpr std::size_t WorkingLength = 255;

bool isSeparator(char c) { return c == ' ' || c == '\t' || c == '\n'; }

int hexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

int refuse(const std::string& text) {
  platform::showMessage(platform::MessageOwner::mainWindow(), "info", text,
                        platform::MessageIcon::None, platform::MessageButtons::Ok, true);
  return 0;
}

}  // namespace

int parseCoreCellBitstream(std::string_view text, std::span<std::int32_t> image1,
                           std::span<std::int32_t> image2) {
  const std::string_view working = text.substr(0, WorkingLength);
  const std::size_t wordCount = (image1.size() + image2.size()) / 16;
  long long next1 = static_cast<long long>(image1.size()) - 1;
  long long next2 = static_cast<long long>(image2.size()) - 1;
  std::size_t position = 0;
  for (std::size_t w = 0; w < wordCount; ++w) {
    while (position < working.size() && isSeparator(working[position])) ++position;
    if (position == working.size()) {
      return refuse("Missing corecellbitstream fields:  " + std::string(text));
    }
    std::size_t end = position;
    while (end < working.size() && !isSeparator(working[end])) ++end;
    const std::string_view word = working.substr(position, end - position);
    position = end;
    // The first four characters must be hexadecimal digits; after them the value ends at the first
    // other character. "12345" gives 0x2345 and "1234xy" gives 0x1234.
    if (word.size() < 4 || hexValue(word[0]) < 0 || hexValue(word[1]) < 0 ||
        hexValue(word[2]) < 0 || hexValue(word[3]) < 0) {
      return refuse("Error in IPmodule Lib corecellbitstream data:  " + std::string(word));
    }
    // Only the low 16 bits count, so a longer run of digits is taken modulo 2^16.
    unsigned value = 0;
    for (char c : word) {
      const int digit = hexValue(c);
      if (digit < 0) break;
      value = ((value << 4) | static_cast<unsigned>(digit)) & 0xFFFFu;
    }
    for (int bit = 15; bit >= 0; --bit) {
      const std::int32_t on = (value >> bit) & 1u;
      // A word may straddle the images: with 104 elements each, the seventh word puts its high
      // eight bits into image1[7] to image1[0] and its low eight into image2[103] to image2[96].
      if (next1 >= 0) {
        image1[next1--] = on;
      } else if (next2 >= 0) {
        image2[next2--] = on;
      }
    }
  }
  return 1;
}

}  // namespace quor
