#pragma once
// What every fuzz target shares: boxes go to a counting sink that answers them (never to stderr),
// and inputs that a reader takes as a file are written to a scratch folder of the process.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/messages.h"

namespace fuzz {

class CountingSink : public platform::MessageSink {
 public:
  int show(const platform::MessageBox& box) override;
  int count() const { return count_; }
  void reset() { count_ = 0; }

 private:
  int count_ = 0;
};

// The process's sink, installed on first use.
CountingSink& boxes();

// The scratch folder, made on first use and removed at exit.
const std::string& scratchFolder();

// Writes `bytes` to `name` in the scratch folder and returns its path.
std::string writeScratchFile(const std::string& name, std::string_view bytes);

inline std::string_view asText(const std::uint8_t* data, std::size_t size) {
  return {reinterpret_cast<const char*>(data), size};
}

// Ends the run as a crash the fuzzer reports, with the reason on stderr.
[[noreturn]] void fail(const std::string& reason);

}  // namespace fuzz
