/*
 * Moves 32-bit words and raw bytes between memory and a stream, words least significant byte first
 * whatever the host's order. Writes without an output stream do nothing, while a failed read sets
 * failed_, after which later reads here fail too.
 */
#include "quor/model/placed/Archive.h"

#include <algorithm>
#include <istream>
#include <ostream>

namespace quor {

void Archive::writeWord(std::uint32_t v) {
  if (out_ == nullptr) return;
  const char bytes[4] = {static_cast<char>(v & 0xFF), static_cast<char>((v >> 8) & 0xFF),
                         static_cast<char>((v >> 16) & 0xFF), static_cast<char>((v >> 24) & 0xFF)};
  out_->write(bytes, 4);
}

void Archive::writeBytes(const std::string& bytes) {
  if (out_ != nullptr) out_->write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

bool Archive::readWord(std::uint32_t& value) {
  unsigned char bytes[4];
  if (in_ == nullptr || failed_ || !in_->read(reinterpret_cast<char*>(bytes), 4)) {
    failed_ = true;
    return false;
  }
  // Bytes 34 12 00 00 (hex) give 0x1234. Widening to unsigned first keeps the shift by 24 well
  // defined for bytes from 0x80 up.
  value = static_cast<std::uint32_t>(bytes[0]) | (static_cast<std::uint32_t>(bytes[1]) << 8) |
          (static_cast<std::uint32_t>(bytes[2]) << 16) |
          (static_cast<std::uint32_t>(bytes[3]) << 24);
  return true;
}

bool Archive::readBytes(std::size_t count, std::string& bytes) {
  bytes.clear();
  // Read in pieces, so that a damaged length cannot ask for memory the data does not back.
  char chunk[4096];
  while (!failed_ && in_ != nullptr && bytes.size() < count) {
    const std::size_t want = std::min(sizeof chunk, count - bytes.size());
    // A short piece is dropped whole, so after a failure bytes holds just the complete pieces
    // before it.
    if (!in_->read(chunk, static_cast<std::streamsize>(want))) break;
    bytes.append(chunk, want);
  }
  if (bytes.size() < count) failed_ = true;
  return !failed_;
}

}  // namespace quor
