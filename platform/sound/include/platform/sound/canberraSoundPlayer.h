#pragma once
// Plays sound cues through libcanberra; the standard beep is the desktop's bell sound, or the
// terminal bell where there is none.

#include <memory>

#include "platform/sound.h"

namespace platform::sound {

class CanberraSoundPlayer : public SoundPlayer {
 public:
  CanberraSoundPlayer();
  ~CanberraSoundPlayer() override;

  bool playAsync(const std::string& path, bool noInterrupt) override;
  bool playAndWait(const std::string& path) override;
  void beep() override;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace platform::sound
