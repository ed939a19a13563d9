// The Text Display's rules and its port.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "quor/sim/TextDisplayPort.h"
#include "quor/sim/testing/RecordingTextDisplayPort.h"
#include "quor/sim/textDisplayRules.h"

namespace quor {
namespace {

TEST(TextDisplay, EveryLineEndsInCarriageReturnAndLineFeed) {
  // A line keeps at most 4095 characters. Of these 5000 the last 905 are dropped, not wrapped, and
  // the text after the newline starts a fresh line. Exactly 4095 characters pass whole, and an
  // empty text yields no line.
  const std::string long5000(5000, 'x');
  const struct {
    std::string text;
    std::string shown;
  } cases[] = {
      {"a\nb\nc\n", "a\r\nb\r\nc\r\n"},
      {"a\n\nb\n", "a\r\n\r\nb\r\n"},
      {"\n", "\r\n"},
      {"last line open", "last line open\r\n"},
      {"a\nb", "a\r\nb\r\n"},
      {"", ""},
      {long5000 + "\nnext\n", std::string(4095, 'x') + "\r\nnext\r\n"},
      {std::string(4095, 'y'), std::string(4095, 'y') + "\r\n"},
  };
  for (const auto& c : cases) EXPECT_EQ(textDisplayText(c.text), c.shown) << c.text.substr(0, 20);
}

TEST(TextDisplay, RunFlag) {
  EXPECT_EQ(textDisplayRunFlagAtOpening(), 0);
  EXPECT_EQ(textDisplayRunFlagAfterRun(), 1);
  // Only text that starts with a number, after optional blanks, sets the flag; empty text and a
  // word both count as 0.
  EXPECT_EQ(textDisplayRunFlagAfterStep(""), 0);
  EXPECT_EQ(textDisplayRunFlagAfterStep("0"), 0);
  EXPECT_EQ(textDisplayRunFlagAfterStep(" 7"), 7);
  EXPECT_EQ(textDisplayRunFlagAfterStep("abc"), 0);
}

TEST(TextDisplay, PortAnswersWithItsRunFlagAndStderrWithoutOne) {
  const platform::MessageOwner owner = platform::MessageOwner::of(3);
  {
    testing::ScopedRecordingTextDisplayPort port;
    // One answer is queued, so the first call returns 1 and the second, with none left, returns 0.
    port.answer(1);
    EXPECT_EQ(showTextDisplay(owner, "one\n"), 1);
    EXPECT_EQ(showTextDisplay(owner, "two\n"), 0);
    ASSERT_EQ(port.shown().size(), 2u);
    EXPECT_EQ(port.shown()[0].owner, owner);
    EXPECT_THAT(port.texts(), ::testing::ElementsAre("one\n", "two\n"));
  }
  ::testing::internal::CaptureStderr();
  // The recording port left with its scope, so the text now goes to stderr with a newline added.
  EXPECT_EQ(showTextDisplay(owner, "to stderr"), 0);
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "to stderr\n");
}

}  // namespace
}  // namespace quor
