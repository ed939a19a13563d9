/*
 * Records a call before looking for its answer, so texts shown after the script has run out are
 * still kept; queued flags are used once, in order.
 */
#include "quor/sim/testing/RecordingTextDisplayPort.h"

namespace quor::testing {

int RecordingTextDisplayPort::showTextDisplay(platform::MessageOwner owner,
                                              const std::string& text) {
  shown_.push_back({owner, text});
  if (script_.empty()) return 0;
  const int flag = script_.front();
  script_.pop_front();
  return flag;
}

std::vector<std::string> RecordingTextDisplayPort::texts() const {
  std::vector<std::string> all;
  for (const Shown& s : shown_) all.push_back(s.text);
  return all;
}

}  // namespace quor::testing
