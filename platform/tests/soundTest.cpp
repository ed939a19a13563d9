/*
 * Checks which player soundPlayer() hands out and what reaches it. A ScopedSoundPlayer puts a
 * recording player in place until the guard's scope ends, and the tests then compare the recorded
 * calls.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/recordingSoundPlayer.h"
#include "platform/sound.h"

namespace platform {
namespace {

using Call = RecordingSoundPlayer::Call;

TEST(Sound, WithoutAPlayerNothingPlaysAndEveryPlayFails) {
  EXPECT_FALSE(soundPlayer().playAsync("quordata/error.wav", false));
  EXPECT_FALSE(soundPlayer().playAndWait("quordata/error.wav"));
  soundPlayer().beep();
}

TEST(Sound, RecordingPlayerKeepsEveryCall) {
  RecordingSoundPlayer player;
  {
    ScopedSoundPlayer guard(player);
    EXPECT_EQ(&soundPlayer(), &player);
    EXPECT_TRUE(soundPlayer().playAsync("quordata/Error.wav", true));
    // From here on plays report failure, yet the call must still be recorded.
    player.setPlayResult(false);
    EXPECT_FALSE(soundPlayer().playAndWait("quordata/error.wav"));
    soundPlayer().beep();
  }
  EXPECT_NE(&soundPlayer(), &player);
  // The last field is the flag given to playAsync; the other two kinds take none and are recorded
  // with false.
  const std::vector<Call> expected = {{Call::Kind::PlayAsync, "quordata/Error.wav", true},
                                      {Call::Kind::PlayAndWait, "quordata/error.wav", false},
                                      {Call::Kind::Beep, "", false}};
  EXPECT_EQ(player.calls(), expected);
}

TEST(Sound, ScopedPlayersNest) {
  RecordingSoundPlayer outer, inner;
  ScopedSoundPlayer outerGuard(outer);
  {
    ScopedSoundPlayer innerGuard(inner);
    soundPlayer().beep();
  }
  // The inner guard has ended, so this beep must reach the outer player again: one call each.
  soundPlayer().beep();
  EXPECT_EQ(inner.calls().size(), 1u);
  EXPECT_EQ(outer.calls().size(), 1u);
}

}  // namespace
}  // namespace platform
