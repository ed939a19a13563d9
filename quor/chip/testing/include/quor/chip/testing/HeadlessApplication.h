#pragma once
// The QGuiApplication of a command-line tool that draws a chip off-screen (it needs one for the
// fonts of the chip's texts): the offscreen platform unless QT_QPA_PLATFORM names another, numbers
// in the C locale once Qt has set the process locale, and no warning about a session runtime
// folder that a tool never uses.

#include <QGuiApplication>

namespace quor::testing {

class HeadlessApplication {
 public:
  HeadlessApplication(int& argc, char** argv);
  HeadlessApplication(const HeadlessApplication&) = delete;
  HeadlessApplication& operator=(const HeadlessApplication&) = delete;

 private:
  // Sets the process up for the application about to be made; argc as it was.
  static int& beforeStart(int& argc);

  QGuiApplication app_;
};

}  // namespace quor::testing
