/*
 * Turns switch words into the hexadecimal text of a configuration image. placeBlock copies each
 * block into one flat run of bits, and render then packs that run frame by frame, so every block
 * has to be placed before rendering.
 */
#include "quor/chip/ConfigImage.h"

#include <algorithm>
#include <cctype>
#include <vector>

#include "quor/chip/chipShared.h"

namespace quor {
namespace {

void appendHex(std::string& out, std::uint8_t b) {
  static const char Digits[] = "0123456789ABCDEF";
  out += Digits[b >> 4];
  out += Digits[b & 15];
}

}  // namespace

void ConfigImage::placeBlock(int frame, int start, std::span<const std::int32_t> words, int count) {
  // A block shorter than count leaves the remaining bits as they were.
  const int n = std::min<int>(count, static_cast<int>(words.size()));
  for (int i = 0; i < n; ++i) bits_[frame * FrameBits + start + i] = words[i];
}

// The carry into the next byte is 1 when the sum stayed at 255 or below: bytes 200 and 100 give
// 200, then 301, kept as 45.
std::uint8_t ConfigImage::frameChecksum(std::span<const std::uint8_t> bytes) {
  unsigned sum = 0;
  unsigned carry = 0;
  for (std::uint8_t b : bytes) {
    sum = sum + b + carry;
    carry = sum <= 255 ? 1 : 0;
    sum %= 256;
  }
  return static_cast<std::uint8_t>(sum);
}

std::string ConfigImage::render(const std::string& header) const {
  std::string out = header;
  out.reserve(TextLength);
  std::vector<std::uint8_t> bytes(FrameBytes);
  for (int f = 0; f < Frames; ++f) {
    for (int j = 0; j < FrameBytes; ++j) {
      bytes[j] = packBitsToByte(std::span<const std::int32_t, 8>(&bits_[f * FrameBits + 8 * j], 8));
      appendHex(out, bytes[j]);
    }
    appendHex(out, frameChecksum(bytes));
  }
  return out;
}

// ERROR is the fallback buildConfigImage passes for a missing entry, so it yields the default
// without a rejection; 1385001d00 is accepted and upper-cased.
std::string ConfigImage::headerFor(const std::string& value, bool& rejected) {
  rejected = false;
  if (value == "ERROR") return DefaultHeader;
  std::string upper = value;
  for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  const bool hex = upper.size() == 10 && std::all_of(upper.begin(), upper.end(),
                                                     [](char c) { return hexDigitValue(c) < 16; });
  if (hex) return upper;
  rejected = true;
  return DefaultHeader;
}

}  // namespace quor
