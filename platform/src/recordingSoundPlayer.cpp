/*
 * Plays nothing: requests are appended to calls_ in order, and both play methods return the preset
 * playResult_, so callers can be taken through success and failure.
 */
#include "platform/recordingSoundPlayer.h"

namespace platform {

bool RecordingSoundPlayer::playAsync(const std::string& path, bool noInterrupt) {
  calls_.push_back({Call::Kind::PlayAsync, path, noInterrupt});
  return playResult_;
}

bool RecordingSoundPlayer::playAndWait(const std::string& path) {
  calls_.push_back({Call::Kind::PlayAndWait, path, false});
  return playResult_;
}

void RecordingSoundPlayer::beep() { calls_.push_back({Call::Kind::Beep, {}, false}); }

}  // namespace platform
