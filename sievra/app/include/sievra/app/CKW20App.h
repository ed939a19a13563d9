#pragma once
// The filter designer's application: start-up, the document and its main window, and the file
// named on the command line.

#include <QApplication>
#include <QStringList>
#include <memory>

namespace sievra {

class CKW20Doc;
class CMainFrame;

class CKW20App : public QApplication {
  Q_OBJECT

 public:
  CKW20App(int& argc, char** argv);
  ~CKW20App() override;

  // Builds the document and the window, opens the file named on the command line and shows the
  // window. False when that file could not be opened: the program then ends with code 1.
  bool initInstance();

  // Opens the first argument after the program's name that is no option; true when there is
  // none.
  static bool openCommandLineFile(CMainFrame& frame, const QStringList& arguments);

 private:
  std::unique_ptr<CKW20Doc> document_;
  std::unique_ptr<CMainFrame> frame_;
};

}  // namespace sievra
