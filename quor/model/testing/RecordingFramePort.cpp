/*
 * Logs each call as text; the last status text is also kept apart, so clear() does not lose it.
 */
#include "quor/model/testing/RecordingFramePort.h"

namespace quor::testing {

void RecordingFramePort::setStatusText(const std::string& text) {
  statusText_ = text;
  calls_.push_back("setStatusText(" + text + ")");
}

void RecordingFramePort::showCursor() { calls_.push_back("showCursor"); }

void RecordingFramePort::hideCursor() { calls_.push_back("hideCursor"); }

}  // namespace quor::testing
