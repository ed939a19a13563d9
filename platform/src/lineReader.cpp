#include "platform/lineReader.h"

#include <cerrno>

namespace platform {

void LineReader::Closer::operator()(std::FILE* f) const {
  if (f) std::fclose(f);
}

LineReader::LineReader(const std::string& path, std::size_t bufferSize)
    : owned_(std::fopen(path.c_str(), "rb")), bufferSize_(bufferSize) {
  stream_ = owned_.get();
  if (!stream_) error_ = errno;
}

LineReader::LineReader(std::FILE* stream, std::size_t bufferSize)
    : stream_(stream), bufferSize_(bufferSize) {}

// One reader serves one thread, so the stream is read without its lock: lines are read a
// character at a time, and taking the lock for each was a good part of a read's cost.
int LineReader::get() {
  if (pending_ >= 0) {
    int c = pending_;
    pending_ = -1;
    return c;
  }
  const int c = getc_unlocked(stream_);
  if (c != EOF) ++bytesRead_;
  return c;
}

bool LineReader::next(TextLine& line) {
  line.text.clear();
  line.overlong = false;
  if (!stream_) return false;
  const std::size_t limit = bufferSize_ > 1 ? bufferSize_ - 1 : 1;
  // Whether c starts a line end, consuming the '\n' of a CRLF; a lone '\r' is not one.
  auto takeLineEnd = [this](int c) {
    if (c == '\n') return true;
    if (c == '\r') {
      int d = get();
      if (d == '\n') return true;
      if (d != EOF) {
        std::ungetc(d, stream_);
        --bytesRead_;
      }
    }
    return false;
  };
  bool readAny = false;
  while (line.text.size() < limit) {
    int c = get();
    if (c == EOF) {
      if (std::ferror(stream_)) error_ = errno ? errno : EIO;
      return readAny;
    }
    readAny = true;
    if (takeLineEnd(c)) return true;
    line.text.push_back(static_cast<char>(c));
  }
  // The buffer is full: the line is complete only when its end follows right away.
  int c = get();
  if (c == EOF) return true;
  if (takeLineEnd(c)) return true;
  pending_ = c;
  line.overlong = true;
  return true;
}

}  // namespace platform
