#pragma once
// The configuration image of the first chip model: 11 frames of 624 switch bits, each packed
// least significant bit first into 78 bytes and closed by a checksum byte, behind a 5-byte
// header, as 1748 upper-case hexadecimal characters.

#include <array>
#include <cstdint>
#include <span>
#include <string>

namespace quor {

class ConfigImage {
 public:
  static constexpr int Frames = 11;
  static constexpr int FrameBits = 624;
  static constexpr int FrameBytes = 78;
  static constexpr int ByteCount = 5 + Frames * (FrameBytes + 1);
  static constexpr int TextLength = 2 * ByteCount;
  static constexpr const char* DefaultHeader = "138502B700";

  // Copies the first `count` words (fewer when the block is shorter) to bits start.. of frame f.
  void placeBlock(int frame, int start, std::span<const std::int32_t> words, int count);
  // The header (exactly 10 characters) and the frames with their checksums.
  std::string render(const std::string& header) const;

  // The checksum of a frame's bytes: each addition also adds 1 when the previous one did not
  // pass 255, none into the first.
  static std::uint8_t frameChecksum(std::span<const std::uint8_t> bytes);

  // The header an OverrideJTAG value gives: ten hexadecimal digits of either case, upper-cased;
  // anything else the default. `rejected` tells a value that was there but unusable.
  static std::string headerFor(const std::string& value, bool& rejected);

 private:
  std::array<std::int32_t, Frames * FrameBits> bits_{};
};

}  // namespace quor
