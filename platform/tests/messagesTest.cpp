/*
 * Sends message boxes through showMessage and checks which sink receives them and which button
 * comes back. The recording tests install a sink that keeps the boxes and replies from a queue of
 * scripted answers. The nesting test puts two such sinks in place by hand and checks that leaving
 * a scope brings back the sink from before it. The DefaultSink tests install nothing, so the box
 * is written to stderr, captured there and searched for its text. The current sink is shared
 * state, so the tests rely on guards being destroyed at the end of their scope.
 */
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/messages.h"
#include "platform/testing/recordingMessageSink.h"

namespace platform {
namespace {

using testing::RecordingMessageSink;
using testing::ScopedRecordingSink;

TEST(RecordingSink, KeepsEveryBoxAndAnswersInScriptOrder) {
  ScopedRecordingSink sink{AnswerNo, AnswerCancel, AnswerOk};
  EXPECT_EQ(showMessage(MessageOwner::mainWindow(), "Quor", "Line one\r\nLine two",
                        MessageIcon::Question, MessageButtons::YesNoCancel, true),
            AnswerNo);
  EXPECT_EQ(showMessage(MessageBox{MessageOwner::of(0x1234), "", "no caption", MessageIcon::Warning,
                                   MessageButtons::OkCancel, false}),
            AnswerCancel);
  // The short form leaves out the button set and the last flag; the third row of the table below
  // shows that they default to Ok and false.
  EXPECT_EQ(showMessage(MessageOwner::none(), "Error", "text", MessageIcon::Error), AnswerOk);

  const std::vector<MessageBox> expected = {
      {MessageOwner::mainWindow(), "Quor", "Line one\r\nLine two", MessageIcon::Question,
       MessageButtons::YesNoCancel, true},
      {MessageOwner::of(0x1234), "", "no caption", MessageIcon::Warning, MessageButtons::OkCancel,
       false},
      {MessageOwner::none(), "Error", "text", MessageIcon::Error, MessageButtons::Ok, false},
  };
  EXPECT_EQ(sink.shown(), expected);
  EXPECT_EQ(sink.unusedAnswers(), 0u);
  // 8 characters, CR, LF and 8 more make 18; folding CRLF into one break would give 17.
  EXPECT_EQ(sink.shown()[0].text.size(), 18u);  // the CR is still there
  EXPECT_EQ(sink.shown()[1].owner.kind, MessageOwner::Kind::Window);
  EXPECT_EQ(sink.shown()[1].owner.window, 0x1234u);
}

TEST(RecordingSink, AnswersAddedLaterQueueBehindTheScript) {
  ScopedRecordingSink sink{AnswerYes};
  sink.answer(AnswerNo);
  // One answer from the constructor and one added later are both still waiting, so the count is 1
  // + 1 = 2.
  EXPECT_EQ(sink.unusedAnswers(), 2u);
  EXPECT_EQ(showMessage(MessageOwner::none(), "", "1", MessageIcon::None, MessageButtons::YesNo),
            AnswerYes);
  EXPECT_EQ(showMessage(MessageOwner::none(), "", "2", MessageIcon::None, MessageButtons::YesNo),
            AnswerNo);
}

TEST(RecordingSink, ABoxPastTheScriptFailsTheTest) {
  ScopedRecordingSink sink{AnswerOk};
  EXPECT_EQ(showMessage(MessageOwner::none(), "Quor", "scripted"), AnswerOk);
  int answer = 0;
  // The macro catches the failure the sink raises and passes only if there is exactly one,
  // nonfatal, with the box text in its message. The call still returns, so the assignment inside
  // it takes place.
  EXPECT_NONFATAL_FAILURE(answer = showMessage(MessageOwner::none(), "Quor", "one too many"),
                          "one too many");
  EXPECT_EQ(answer, AnswerOk);
  // An ASSERT, because the next line indexes element 1.
  ASSERT_EQ(sink.shown().size(), 2u);
  EXPECT_EQ(sink.shown()[1].text, "one too many");
}

TEST(RecordingSink, ABoxWithNoScriptAtAllFailsTheTest) {
  ScopedRecordingSink sink;
  EXPECT_NONFATAL_FAILURE(showMessage(MessageOwner::none(), "", "unexpected", MessageIcon::Question,
                                      MessageButtons::YesNo),
                          "unexpected");
  EXPECT_EQ(sink.shown().size(), 1u);
}

TEST(RecordingSink, LenientSinkAnswersTheFirstButton) {
  ScopedRecordingSink sink;
  // With this set, a box that finds no scripted answer raises no failure and is answered by its
  // button set: Ok for Ok and OkCancel, Yes for YesNo and YesNoCancel.
  sink.answerFirstButtonWhenUnscripted();
  EXPECT_EQ(showMessage(MessageOwner::none(), "", "a", MessageIcon::None, MessageButtons::Ok),
            AnswerOk);
  EXPECT_EQ(showMessage(MessageOwner::none(), "", "b", MessageIcon::None, MessageButtons::OkCancel),
            AnswerOk);
  EXPECT_EQ(showMessage(MessageOwner::none(), "", "c", MessageIcon::None, MessageButtons::YesNo),
            AnswerYes);
  EXPECT_EQ(
      showMessage(MessageOwner::none(), "", "d", MessageIcon::None, MessageButtons::YesNoCancel),
      AnswerYes);
  EXPECT_EQ(sink.shown().size(), 4u);
}

TEST(ScopedMessageSink, InstallsAndRestoresThePreviousSink) {
  MessageSink& defaultSink = currentMessageSink();
  {
    // The sink is declared before its guard, so the guard is destroyed first and the sink outlives
    // its time as the current one.
    RecordingMessageSink outer{AnswerNo};
    ScopedMessageSink outerGuard(outer);
    EXPECT_EQ(&currentMessageSink(), &outer);
    {
      RecordingMessageSink inner{AnswerCancel};
      ScopedMessageSink innerGuard(inner);
      EXPECT_EQ(&currentMessageSink(), &inner);
      EXPECT_EQ(showMessage(MessageOwner::none(), "", "inner", MessageIcon::None,
                            MessageButtons::YesNoCancel),
                AnswerCancel);
    }
    EXPECT_EQ(&currentMessageSink(), &outer);
    EXPECT_EQ(
        showMessage(MessageOwner::none(), "", "outer", MessageIcon::None, MessageButtons::YesNo),
        AnswerNo);
    // Still one: the inner box went only to the inner sink.
    EXPECT_EQ(outer.shown().size(), 1u);
  }
  EXPECT_EQ(&currentMessageSink(), &defaultSink);
}

// With no sink installed, command-line tools write the box to stderr and take the first button.
TEST(DefaultSink, YesNoCancelWritesCaptionAndTextToStderrAndAnswersYes) {
  ::testing::internal::CaptureStderr();
  int answer = showMessage(MessageOwner::none(), "Ravelin", "libravelin.so is missing.",
                           MessageIcon::Question, MessageButtons::YesNoCancel);
  std::string written = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(answer, AnswerYes);
  EXPECT_NE(written.find("Ravelin"), std::string::npos) << written;
  EXPECT_NE(written.find("libravelin.so is missing."), std::string::npos) << written;
}

TEST(DefaultSink, OkBoxAnswersOk) {
  ::testing::internal::CaptureStderr();
  int answer = showMessage(MessageOwner::mainWindow(), "Quor", "Done\r\nagain", MessageIcon::None,
                           MessageButtons::Ok);
  std::string written = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(answer, AnswerOk);
  EXPECT_NE(written.find("Quor"), std::string::npos) << written;
  EXPECT_NE(written.find("Done\r\nagain"), std::string::npos) << written;
}

TEST(DefaultSink, FirstButtonOfEverySet) {
  struct Case {
    MessageButtons buttons;
    int answer;
  };
  for (Case c :
       {Case{MessageButtons::Ok, AnswerOk}, Case{MessageButtons::OkCancel, AnswerOk},
        Case{MessageButtons::YesNo, AnswerYes}, Case{MessageButtons::YesNoCancel, AnswerYes}}) {
    ::testing::internal::CaptureStderr();
    int answer = showMessage(MessageOwner::none(), "", "text only", MessageIcon::None, c.buttons);
    // The capture has to end in the same turn: gtest allows one stderr capture at a time, and the
    // next turn starts another.
    std::string written = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(answer, c.answer);
    EXPECT_NE(written.find("text only"), std::string::npos);
  }
}

}  // namespace
}  // namespace platform
