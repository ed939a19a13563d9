#pragma once
// The binary stream arrays store themselves in or load themselves from: 32-bit little-endian
// words and raw bytes. A failed read marks the archive failed.

#include <cstddef>
#include <cstdint>
#include <iosfwd>
#include <string>

namespace quor {

class Archive {
 public:
  static Archive storing(std::ostream& out) { return Archive(&out, nullptr); }
  static Archive loading(std::istream& in) { return Archive(nullptr, &in); }

  bool isStoring() const { return out_ != nullptr; }
  bool failed() const { return failed_; }

  void writeWord(std::uint32_t value);
  void writeBytes(const std::string& bytes);
  // Each gives false, and marks the archive failed, when the stream ends first.
  bool readWord(std::uint32_t& value);
  bool readBytes(std::size_t count, std::string& bytes);

 private:
  Archive(std::ostream* out, std::istream* in) : out_(out), in_(in) {}

  std::ostream* out_;
  std::istream* in_;
  bool failed_ = false;
};

}  // namespace quor
