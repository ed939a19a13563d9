#pragma once
// Reads text files line by line the way the system's readers expect of fgets with a buffer of
// N bytes in text mode: a read gives at most N - 1 characters; the line end ("\n" or "\r\n") is
// stripped and does not count against that limit, so a CRLF across the buffer edge is one line
// end, never an extra empty line. A longer line comes back in chunks, each but the last marked
// overlong.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>

namespace platform {

struct TextLine {
  std::string text;       // without its line end
  bool overlong = false;  // the line goes on in the next read
};

class LineReader {
 public:
  // Opens `path` for reading; isOpen() tells whether that worked, error() the errno.
  LineReader(const std::string& path, std::size_t bufferSize);
  // Reads from a stream the caller owns and keeps open.
  LineReader(std::FILE* stream, std::size_t bufferSize);

  bool isOpen() const { return stream_ != nullptr; }
  int error() const { return error_; }

  // The next line or chunk; false at end of file or on a read error.
  bool next(TextLine& line);
  // The bytes taken from the file so far, line ends included: what a bound on a file's size
  // counts, however its lines run.
  std::uint64_t bytesRead() const { return bytesRead_; }

 private:
  struct Closer {
    void operator()(std::FILE* f) const;
  };
  std::unique_ptr<std::FILE, Closer> owned_;
  std::FILE* stream_ = nullptr;
  int get();

  std::size_t bufferSize_;
  int error_ = 0;
  int pending_ = -1;  // a character read ahead that belongs to the next chunk
  std::uint64_t bytesRead_ = 0;
};

}  // namespace platform
