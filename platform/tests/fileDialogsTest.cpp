/*
 * Checks the dialog functions with no port installed, with a scripted port, and with one scripted
 * port nested in another. Requests made while a port is in scope must land in that port, and a
 * missing answer must come back as a cancelled dialog.
 */
#include <gtest/gtest.h>

#include "platform/fileDialogs.h"
#include "platform/testing/scriptedFileDialogs.h"

namespace platform {
namespace {

using testing::ScopedScriptedFileDialogs;
using testing::ScriptedFileDialogs;

TEST(FileDialogs, WithoutAPortEveryDialogIsCancelled) {
  EXPECT_FALSE(getSaveName("All Files (*)", "txt", "a", true));
  EXPECT_FALSE(getOpenName("All Files (*)", "txt", "a"));
}

TEST(FileDialogs, ThePortSeesTheRequestAndItsAnswerComesBack) {
  ScopedScriptedFileDialogs dialogs;
  dialogs.answer("/tmp/a.kw2");
  dialogs.answer(std::nullopt);
  EXPECT_EQ(getSaveName("P (*.kw2);;All Files (*)", "kw2", "Untitled", true), "/tmp/a.kw2");
  EXPECT_FALSE(getOpenName("P (*.kw2)", "kw2", "b"));
  // The call above used up the scripted nullopt, and here the script is empty. Both must count as
  // cancelled and both are recorded, hence three requests.
  EXPECT_FALSE(getOpenName("P (*.kw2)", "kw2", "past the script"));
  ASSERT_EQ(dialogs.requests().size(), 3u);
  EXPECT_EQ(dialogs.requests()[0].kind, ScriptedFileDialogs::Request::Kind::Save);
  EXPECT_EQ(dialogs.requests()[0].request,
            (FileDialogRequest{"P (*.kw2);;All Files (*)", "kw2", "Untitled", true}));
  EXPECT_EQ(dialogs.requests()[1].kind, ScriptedFileDialogs::Request::Kind::Open);
  EXPECT_FALSE(dialogs.requests()[1].request.confirmOverwrite);
}

TEST(FileDialogs, AScopedPortRestoresThePreviousOne) {
  ScopedScriptedFileDialogs outer;
  {
    ScopedScriptedFileDialogs inner;
    getOpenName("", "", "x");
    EXPECT_EQ(inner.requests().size(), 1u);
  }
  // With inner gone this must reach outer, whose count is 1 only if it never saw the "x" request.
  getOpenName("", "", "y");
  EXPECT_EQ(outer.requests().size(), 1u);
}

}  // namespace
}  // namespace platform
