#pragma once
// A silent sound player that keeps every call, for tests.

#include <string>
#include <vector>

#include "platform/sound.h"

namespace platform {

class RecordingSoundPlayer : public SoundPlayer {
 public:
  struct Call {
    enum class Kind { PlayAsync, PlayAndWait, Beep };
    Kind kind;
    std::string path;
    bool noInterrupt = false;
    bool operator==(const Call&) const = default;
  };

  bool playAsync(const std::string& path, bool noInterrupt) override;
  bool playAndWait(const std::string& path) override;
  void beep() override;

  // What the next plays answer (true unless set otherwise).
  void setPlayResult(bool result) { playResult_ = result; }
  const std::vector<Call>& calls() const { return calls_; }
  // Forgets the calls so far.
  void clear() { calls_.clear(); }

 private:
  std::vector<Call> calls_;
  bool playResult_ = true;
};

}  // namespace platform
