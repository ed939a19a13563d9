/*
 * Records the box before looking at the script, so an unexpected one is kept in the list as well
 * as reported.
 */
#include "platform/testing/recordingMessageSink.h"

#include <gtest/gtest.h>

namespace platform::testing {

int RecordingMessageSink::show(const MessageBox& box) {
  shown_.push_back(box);
  if (script_.empty()) {
    if (!lenient_) {
      ADD_FAILURE() << "unexpected message box \"" << box.caption << "\": " << box.text;
    }
    // Without a script the answer must fit the buttons shown: Yes where there is one, otherwise
    // OK.
    bool yes = box.buttons == MessageButtons::YesNo || box.buttons == MessageButtons::YesNoCancel;
    return yes ? AnswerYes : AnswerOk;
  }
  int answer = script_.front();
  script_.pop_front();
  return answer;
}

}  // namespace platform::testing
