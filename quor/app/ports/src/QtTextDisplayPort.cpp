/*
 * Runs the text dialog modally and, once it has closed, hands its run flag back to the caller.
 */
#include "quor/app/ports/QtTextDisplayPort.h"

#include "platform/qt/qtMessageSink.h"
#include "quor/app/dialogs/CTextDisplayDlg.h"

namespace quor {

int QtTextDisplayPort::showTextDisplay(platform::MessageOwner owner, const std::string& text) {
  CTextDisplayDlg dialog(text, platform::qt::ownerWidget(owner));
  dialog.exec();
  return dialog.runFlag();
}

}  // namespace quor
