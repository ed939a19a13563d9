/*
 * Sets up number formatting and the Qt sinks for the whole process.
 */
#include "platform/qt/startup.h"

#include <clocale>

#include "platform/fileDialogs.h"
#include "platform/messages.h"
#include "platform/qt/qtFileDialogs.h"
#include "platform/qt/qtMessageSink.h"

namespace platform::qt {

void startUp() {
  std::setlocale(LC_NUMERIC, "C");
  // Each guard is constructed after the object it installs, so it is destroyed first.
  static QtMessageSink sink;
  static ScopedMessageSink installed(sink);
  static QtFileDialogs dialogs;
  static ScopedFileDialogs installedDialogs(dialogs);
}

}  // namespace platform::qt
