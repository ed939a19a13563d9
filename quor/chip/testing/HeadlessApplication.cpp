#include "quor/chip/testing/HeadlessApplication.h"

#include <stdlib.h>

#include <clocale>
#include <cstdio>

namespace quor::testing {
namespace {

QtMessageHandler previousHandler = nullptr;

// QGuiApplication looks for a sandbox marker in the session's runtime folder while it starts, and
// Qt warns when XDG_RUNTIME_DIR does not name one, as in a plain shell, a cron job or a script. A
// tool keeps nothing there, so that one warning is dropped; every other message goes on.
void dropRuntimeFolderWarning(QtMsgType type, const QMessageLogContext& context,
                              const QString& message) {
  if (type == QtWarningMsg && message.startsWith(u"QStandardPaths: XDG_RUNTIME_DIR not set")) {
    return;
  }
  if (previousHandler != nullptr) {
    previousHandler(type, context, message);
  } else {
    std::fprintf(stderr, "%s\n", qPrintable(qFormatLogMessage(type, context, message)));
  }
}

}  // namespace

int& HeadlessApplication::beforeStart(int& argc) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  previousHandler = qInstallMessageHandler(dropRuntimeFolderWarning);
  return argc;
}

HeadlessApplication::HeadlessApplication(int& argc, char** argv) : app_(beforeStart(argc), argv) {
  qInstallMessageHandler(previousHandler);
  std::setlocale(LC_NUMERIC, "C");
}

}  // namespace quor::testing
