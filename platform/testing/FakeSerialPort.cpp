/*
 * Acts as a serial device driven by a script and logs what the caller does. Bytes accepted by
 * write go to the log, and an LF among them moves the next scripted answer to the input queue,
 * which read drains. Once the scripted hang-up is reached, write, read and discardInput fail,
 * while the setup and settings calls do not look at it.
 */
#include "platform/testing/FakeSerialPort.h"

#include <algorithm>

namespace platform::testing {

bool FakeSerialPort::setupQueues(int inputSize, int outputSize) {
  log_->calls.push_back("setupQueues(" + std::to_string(inputSize) + "," +
                        std::to_string(outputSize) + ")");
  return !script_.failQueues;
}

bool FakeSerialPort::saveSettings() {
  log_->calls.push_back("saveSettings");
  return true;
}

bool FakeSerialPort::applySettings(int baud) {
  log_->calls.push_back("applySettings(" + std::to_string(baud) + ")");
  if (script_.failSettings) return false;
  log_->baud = baud;
  return true;
}

bool FakeSerialPort::setTimeouts(int readMs, int writeMs) {
  log_->calls.push_back("setTimeouts(" + std::to_string(readMs) + "," + std::to_string(writeMs) +
                        ")");
  return true;
}

bool FakeSerialPort::restoreSettings() {
  log_->calls.push_back("restore");
  return true;
}

bool FakeSerialPort::write(const std::uint8_t* data, std::size_t size, std::size_t& written) {
  written = 0;
  // Failed calls count too. A script value of 0 hangs up at the first write, and -1 is never
  // reached.
  if (writes_++ == script_.hangUpAtWrite) hungUp_ = true;
  if (hungUp_) return false;
  std::size_t n = size;
  if (!script_.writeLimits.empty()) {
    const int limit = script_.writeLimits.front();
    script_.writeLimits.pop_front();
    if (limit < 0) {
      written = 0;
      return false;
    }
    // A limit of 3 for 5 bytes is a short write that still succeeds: written is 3, and an LF in
    // the last two bytes gets no answer.
    n = std::min<std::size_t>(size, static_cast<std::size_t>(limit));
  }
  log_->written.insert(log_->written.end(), data, data + n);
  // The device answers each LF with its next scripted byte.
  for (std::size_t i = 0; i < n; ++i) {
    if (data[i] != 0x0A || script_.answers.empty()) continue;
    input_.push_back(script_.answers.front());
    script_.answers.pop_front();
  }
  written = n;
  return true;
}

bool FakeSerialPort::read(std::uint8_t* data, std::size_t size, std::size_t& got) {
  got = 0;
  if (script_.failReads || hungUp_) return false;
  // An empty queue is not an error: the read succeeds with got at 0.
  while (got < size && !input_.empty()) {
    data[got++] = input_.front();
    input_.pop_front();
  }
  return true;
}

bool FakeSerialPort::discardInput() {
  log_->calls.push_back("discardInput");
  input_.clear();
  return !hungUp_;
}

}  // namespace platform::testing
