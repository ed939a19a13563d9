/*
 * Hands out the installed sound player, or a silent one whose play calls report failure. Scoped
 * objects swap the installed pointer and put the previous one back, so they must end in reverse
 * order and their player must outlive them.
 */
#include "platform/sound.h"

namespace platform {
namespace {

// Until the program installs a real player nothing is played.
class SilentSoundPlayer : public SoundPlayer {
 public:
  bool playAsync(const std::string&, bool) override { return false; }
  bool playAndWait(const std::string&) override { return false; }
  void beep() override {}
};

SoundPlayer* installedPlayer = nullptr;

}  // namespace

SoundPlayer& soundPlayer() {
  static SilentSoundPlayer silent;
  return installedPlayer ? *installedPlayer : silent;
}

ScopedSoundPlayer::ScopedSoundPlayer(SoundPlayer& player) : previous_(installedPlayer) {
  installedPlayer = &player;
}

ScopedSoundPlayer::~ScopedSoundPlayer() { installedPlayer = previous_; }

}  // namespace platform
