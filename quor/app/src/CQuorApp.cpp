/*
 * Puts the program together at start-up and takes it apart in a fixed order. initInstance creates
 * the chip user interface, the dialogs, the document, the main window and the ports, connects
 * them, then opens the file named on the command line or starts a new design. The objects hold
 * references to one another, so each is made after those it needs, and the destructor undoes the
 * links before the owners go.
 */
#include "quor/app/CQuorApp.h"

#include <QAction>
#include <QFileInfo>

#include "platform/qt/startup.h"
#include "quor/app/CMainFrame.h"
#include "quor/app/CQuorDoc.h"
#include "quor/app/CQuorView.h"
#include "quor/app/dialogs/CSRecordAddressDlg.h"
#include "quor/app/dialogs/QtDesktopViewer.h"
#include "quor/app/dialogs/designerDialogs.h"
#include "quor/app/ports/QtChipUi.h"
#include "quor/app/ports/QtFramePort.h"
#include "quor/app/ports/QtTextDisplayPort.h"
#include "quor/model/canvas/FramePort.h"
#include "quor/sim/TextDisplayPort.h"

namespace quor {

CQuorApp::CQuorApp(int& argc, char** argv) : QApplication(argc, argv) {
  platform::qt::startUp();
  // The recent-file list lives in the program's own settings, not in quor.ini.
  setOrganizationName(QStringLiteral("Halvex"));
  setApplicationName(QStringLiteral("Quor"));
}

CQuorApp::~CQuorApp() {
  // The guards go while the ports they installed still exist; the frame port belongs to the main
  // window. The window goes before the document, since its destructor still calls the document.
  textDisplayGuard_.reset();
  framePortGuard_.reset();
  platform::qt::setMainWindow(nullptr);
  // The chip model, the view's canvas, then the chip type written by the document.
  frame_.reset();
  document_.reset();
  dialogs_.reset();
}

std::optional<std::string> CQuorApp::commandLineFile(const QStringList& arguments) {
  // Element 0 is the program itself. Arguments with a leading dash are skipped, and the first
  // other one is the file.
  for (qsizetype i = 1; i < arguments.size(); ++i) {
    if (arguments[i].startsWith(QLatin1Char('-'))) continue;
    return QFileInfo(arguments[i]).absoluteFilePath().toStdString();
  }
  return std::nullopt;
}

bool CQuorApp::startDesign(CMainFrame& frame, const std::optional<std::string>& file) {
  if (file) return frame.openDocument(*file);
  return frame.newDocument(false);
}

bool CQuorApp::initInstance() {
  // Made absolute now, because the document's constructor changes the current directory and a
  // relative name would then point elsewhere.
  const std::optional<std::string> file = commandLineFile(arguments());
  chipUi_ = std::make_unique<QtChipUi>();
  dialogs_ = std::make_unique<DesignerDialogs>(std::make_unique<QtDesktopViewer>());
  // The hooks are filled before the document is made, as its constructor may already call the
  // splash hook.
  dialogs_->install(hooks_, chipUi_->hooks());
  chipUi_->hooks().sRecordAddress = &CSRecordAddressDlg::ask;
  document_ = std::make_unique<CQuorDoc>(*chipUi_, makeChipModel, &hooks_);
  frame_ = std::make_unique<CMainFrame>(*document_, hooks_);
  CMainFrame* frame = frame_.get();
  dialogs_->setParent(frame);
  // Needs both document and window. Until here the chip interface has no document, so calls made
  // while the first chip model is created do nothing or run without a view.
  chipUi_->attach(document_.get(), [frame](int id) { return frame->action(id); });
  platform::qt::setMainWindow(frame);
  framePortGuard_ = std::make_unique<ScopedFramePort>(frame->framePort());
  textDisplay_ = std::make_unique<QtTextDisplayPort>();
  textDisplayGuard_ = std::make_unique<ScopedTextDisplayPort>(*textDisplay_);
  // A file that cannot be opened ends the start before the window is shown.
  if (!startDesign(*frame, file)) return false;
  frame->show();
  return true;
}

}  // namespace quor
