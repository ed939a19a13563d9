#pragma once
// The designer's application: start-up, the document, the main window and its view, the file
// named on the command line, and the ports the window serves for the life of the program.

#include <QApplication>
#include <QStringList>
#include <memory>
#include <optional>
#include <string>

#include "quor/app/ShellHooks.h"

namespace quor {

class CMainFrame;
class DesignerDialogs;
class CQuorDoc;
class QtChipUi;
class QtTextDisplayPort;
class ScopedFramePort;
class ScopedTextDisplayPort;

class CQuorApp : public QApplication {
  Q_OBJECT

 public:
  CQuorApp(int& argc, char** argv);
  ~CQuorApp() override;

  ShellHooks& hooks() { return hooks_; }

  // Builds the document, the window and the view, opens the file named on the command line (or
  // starts a new design) and shows the window. False when that file could not be opened: the
  // program then ends with code 1.
  bool initInstance();

  // The first argument after the program's name that is no option, made absolute against the
  // current directory (the document changes it).
  static std::optional<std::string> commandLineFile(const QStringList& arguments);
  // Opens the file, or starts a new design without one.
  static bool startDesign(CMainFrame& frame, const std::optional<std::string>& file);

 private:
  ShellHooks hooks_;
  std::unique_ptr<DesignerDialogs> dialogs_;
  std::unique_ptr<QtChipUi> chipUi_;
  std::unique_ptr<CQuorDoc> document_;
  std::unique_ptr<CMainFrame> frame_;
  std::unique_ptr<ScopedFramePort> framePortGuard_;
  std::unique_ptr<QtTextDisplayPort> textDisplay_;
  std::unique_ptr<ScopedTextDisplayPort> textDisplayGuard_;
};

}  // namespace quor
