// The interpreter client: its replies turned into text on a scripted worker, and the real worker
// behind it.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <clocale>
#include <deque>
#include <string>

#include "platform/InterpreterWorker.h"
#include "platform/testing/recordingMessageSink.h"
#include "quor/sim/WorkerInterpreterClient.h"
#include "quor/sim/interpreterErrorText.h"
#include "quor/sim/testing/RecordingTextDisplayPort.h"

namespace quor {
namespace {

using platform::InterpreterReply;
using platform::InterpreterValueType;
using ::testing::ElementsAre;

// Hands out queued replies in order and records each source it was asked to run. A test must queue
// at least as many replies as it makes runs, because front() on an empty deque is undefined.
class ScriptedInterpreter : public platform::Interpreter {
 public:
  void answer(InterpreterReply reply) { replies_.push_back(std::move(reply)); }
  InterpreterReply run(const std::string& source) override {
    sources.push_back(source);
    InterpreterReply reply = replies_.front();
    replies_.pop_front();
    return reply;
  }
  std::vector<std::string> sources;

 private:
  std::deque<InterpreterReply> replies_;
};

// Leaves the reply's code at its default, so a test of a failure sets the code afterwards.
InterpreterReply value(InterpreterValueType type, std::int32_t i, double d = 0.0,
                       std::string text = {}) {
  InterpreterReply reply;
  reply.type = type;
  reply.intValue = i;
  reply.doubleValue = d;
  reply.text = std::move(text);
  return reply;
}

const platform::MessageOwner View = platform::MessageOwner::of(0x77);

TEST(CInterp, ValuesBecomeText) {
  // The Bool 0xFFFF is expected as -1, its value when read as a signed 16-bit number. The Text
  // case passes the length 10 explicitly so that the string really contains the NUL and the six
  // characters behind it; the client's text must end at the NUL. An Empty reply gives ERROR
  // without anything being displayed.
  const struct {
    InterpreterReply reply;
    const char* text;
  } cases[] = {
      {value(InterpreterValueType::Int, 42), "42"},
      {value(InterpreterValueType::Bool, 0xFFFF), "-1"},
      {value(InterpreterValueType::Bool, 0), "0"},
      {value(InterpreterValueType::Double, 0, 2.5), "2.500000"},
      {value(InterpreterValueType::Text, 0, 0, std::string("1 2\0hidden", 10)), "1 2"},
      {value(InterpreterValueType::Empty, 0), "ERROR"},
  };
  ScriptedInterpreter worker;
  for (const auto& c : cases) worker.answer(c.reply);
  testing::ScopedRecordingTextDisplayPort display;
  WorkerInterpreterClient client(worker, View);
  // Each run takes the next queued reply, so this loop has to walk the table in the same order as
  // the one that queued them.
  for (const auto& c : cases) EXPECT_EQ(client.runInterpreter("p"), c.text);
  EXPECT_TRUE(display.shown().empty());
}

TEST(CInterp, ErrorShowsItsMessageWithTheProgramAndKeepsTheValue) {
  ScriptedInterpreter worker;
  // A failed reply can still carry a value: 1.5 is returned as text while the message goes to the
  // display.
  InterpreterReply failed = value(InterpreterValueType::Double, 0, 1.5);
  failed.code = 0x80080007;
  worker.answer(failed);
  InterpreterReply compiled;
  compiled.code = 0x8008000D;
  compiled.diagnostic = "program:1: error: 'x' undeclared";
  worker.answer(compiled);
  // Queued twice, for the same program without and with a final newline. Both must display
  // identical text, so a newline is added before the diagnostic only when the program lacks one.
  // The last program, q, has no diagnostic and is shown with no newline added.
  worker.answer(compiled);
  InterpreterReply unknown;
  unknown.code = 0x80081234;
  worker.answer(unknown);

  testing::ScopedRecordingTextDisplayPort display;
  WorkerInterpreterClient client(worker, View);
  EXPECT_EQ(client.runInterpreter("return sqrt(-1.0);\n"), "1.500000");
  EXPECT_EQ(client.runInterpreter("x = 1;"), "ERROR");
  EXPECT_EQ(client.runInterpreter("x = 1;\n"), "ERROR");
  EXPECT_EQ(client.runInterpreter("q"), "ERROR");
  EXPECT_THAT(display.texts(),
              ElementsAre("Square root of negative number.  \nEncountered while attempting to "
                          "interpret:\n\nreturn sqrt(-1.0);\n",
                          "Symbol was not declared.  \nEncountered while attempting to "
                          "interpret:\n\nx = 1;\n\nprogram:1: error: 'x' undeclared\n",
                          "Symbol was not declared.  \nEncountered while attempting to "
                          "interpret:\n\nx = 1;\n\nprogram:1: error: 'x' undeclared\n",
                          "Default error case.  Unknown error.  \nEncountered while attempting to "
                          "interpret:\n\nq"));
  EXPECT_EQ(display.shown().front().owner, View);
}

TEST(CInterp, ErrorTextsOfTheTable) {
  EXPECT_EQ(interpreterErrorText(0x80004004), "Operation Aborted");
  EXPECT_EQ(interpreterErrorText(0x80080015), "Math library function call error");
  EXPECT_EQ(interpreterErrorText(0x80000008), "Orvanit interpreter failure - Fatal");
  // Code 0 gets the same default text as the unknown code 0x80081234 in the test above.
  EXPECT_EQ(interpreterErrorText(0), "Default error case.  Unknown error");
}

TEST(CInterp, MissingWorkerShowsTheCreationBox) {
  platform::InterpreterWorker worker;
  // The folder must not exist: starting the worker then fails, and the path and the system's
  // reason appear at the end of the box text.
  worker.setExecutableDirectory("/nonexistent/folder");
  platform::testing::ScopedRecordingSink sink({platform::AnswerOk});
  testing::ScopedRecordingTextDisplayPort display;
  WorkerInterpreterClient client(worker, View);
  EXPECT_EQ(client.runInterpreter("return 1;"), "ERROR");
  ASSERT_EQ(sink.shown().size(), 1u);
  const platform::MessageBox& box = sink.shown()[0];
  EXPECT_EQ(box.caption, "Error");
  EXPECT_EQ(box.icon, platform::MessageIcon::Warning);
  EXPECT_EQ(box.owner, View);
  EXPECT_EQ(
      box.text,
      "C Interpreter creation error\nUnknown error\n/nonexistent/folder/quor_cinterp: No such "
      "file or directory");
  // A worker that cannot be started is reported in a message box only; the Text Display is for
  // errors in interpreting a program.
  EXPECT_TRUE(display.shown().empty());
}

// A comma-decimal designer gets numbers in the C locale all the same.
TEST(CInterp, RealWorkerUnderACommaLocale) {
  // The name is copied into a string because a later setlocale call may overwrite the storage
  // behind the returned pointer.
  const std::string previous = std::setlocale(LC_ALL, nullptr);
  // This locale writes 2.5 as 2,5, so the results below would differ if the number formatting
  // followed it. Without the locale the test fails here instead of passing without having checked
  // anything.
  ASSERT_NE(std::setlocale(LC_ALL, "de_DE.UTF-8"), nullptr) << "de_DE.UTF-8 is not installed";
  platform::InterpreterWorker worker;
  worker.setExecutableDirectory(BIN_DIR);
  testing::ScopedRecordingTextDisplayPort display;
  WorkerInterpreterClient client(worker, View);
  EXPECT_EQ(client.runInterpreter("return 2.5;"), "2.500000");
  EXPECT_EQ(client.runInterpreter("printf(\"%.1f\", 0.5);"), "0.5");
  // The locale belongs to the whole process, so it is put back for later tests. The checks above
  // are EXPECT, which do not end the test, so this line is reached even when they fail.
  std::setlocale(LC_ALL, previous.c_str());
  EXPECT_TRUE(display.shown().empty());
}

TEST(CInterp, RealWorkerErrorCarriesTheCompilerMessage) {
  platform::InterpreterWorker worker;
  worker.setExecutableDirectory(BIN_DIR);
  testing::ScopedRecordingTextDisplayPort display;
  WorkerInterpreterClient client(worker, View);
  // The undeclared b stands on the second line, and the message must say program:2: line numbers
  // count in the caller's text.
  EXPECT_EQ(client.runInterpreter("int a = 1;\nb = a;"), "ERROR");
  EXPECT_THAT(
      display.texts(),
      ElementsAre("Symbol was not declared.  \nEncountered while attempting to "
                  "interpret:\n\nint a = 1;\nb = a;\n\nprogram:2: error: 'b' undeclared\n"));
}

}  // namespace
}  // namespace quor
