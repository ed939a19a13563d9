#pragma once
// Boxes are recorded and checked by each test; any number may be shown.

#include "platform/testing/recordingMessageSink.h"

namespace quor {

class RecordedBoxes : public platform::testing::ScopedRecordingSink {
 public:
  RecordedBoxes() { answerFirstButtonWhenUnscripted(); }
  std::vector<std::string> texts() const {
    std::vector<std::string> out;
    for (const auto& box : shown()) out.push_back(box.text);
    return out;
  }
};

}  // namespace quor
