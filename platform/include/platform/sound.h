#pragma once
// Sound cues. The program installs a player that plays .wav files (platform/sound); without one
// nothing is played and every play fails, so callers fall back to beep(), which then does nothing.

#include <string>

namespace platform {

class SoundPlayer {
 public:
  virtual ~SoundPlayer() = default;
  // Starts playing the file and returns at once. With noInterrupt set, a cue that is still
  // playing is left alone and this one does not start (that counts as success).
  virtual bool playAsync(const std::string& path, bool noInterrupt) = 0;
  // Plays the file to its end.
  virtual bool playAndWait(const std::string& path) = 0;
  // The standard beep.
  virtual void beep() = 0;
};

SoundPlayer& soundPlayer();

// Installs a player for its lifetime and restores the previous one afterwards.
class ScopedSoundPlayer {
 public:
  explicit ScopedSoundPlayer(SoundPlayer& player);
  ~ScopedSoundPlayer();
  ScopedSoundPlayer(const ScopedSoundPlayer&) = delete;
  ScopedSoundPlayer& operator=(const ScopedSoundPlayer&) = delete;

 private:
  SoundPlayer* previous_;
};

}  // namespace platform
