/*
 * Owns the document and the main window from start-up to shutdown; the window works on the
 * document, so it is built after it and destroyed before it.
 */
#include "sievra/app/CKW20App.h"

#include "platform/qt/startup.h"
#include "sievra/app/CKW20Doc.h"
#include "sievra/app/CKW20View.h"
#include "sievra/app/CMainFrame.h"

namespace sievra {

CKW20App::CKW20App(int& argc, char** argv) : QApplication(argc, argv) {
  platform::qt::startUp();
  // Names only: the program stores no settings.
  setOrganizationName(QStringLiteral("Corvane Sievradesk"));
  setApplicationName(QStringLiteral("Sievra"));
}

CKW20App::~CKW20App() {
  // The platform layer must let go of the window before it is deleted.
  platform::qt::setMainWindow(nullptr);
  frame_.reset();
  document_.reset();
}

bool CKW20App::initInstance() {
  document_ = std::make_unique<CKW20Doc>();
  frame_ = std::make_unique<CMainFrame>(*document_);
  platform::qt::setMainWindow(frame_.get());
  if (!openCommandLineFile(*frame_, arguments())) return false;
  frame_->show();
  return true;
}

bool CKW20App::openCommandLineFile(CMainFrame& frame, const QStringList& arguments) {
  for (qsizetype i = 1; i < arguments.size(); ++i) {
    const QString& argument = arguments[i];
    // Arguments that start with a dash are skipped, so of "-x a.flt b.flt" only a.flt is opened.
    if (argument.startsWith(QLatin1Char('-'))) continue;
    return frame.view().openFile(argument.toStdString());
  }
  return true;
}

}  // namespace sievra
