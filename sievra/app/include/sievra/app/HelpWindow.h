#pragma once
// Help Topics: the program's own help page, kept open beside the form until closed.

#include <QDialog>

class QTextBrowser;

namespace sievra {

class HelpWindow : public QDialog {
  Q_OBJECT

 public:
  explicit HelpWindow(QWidget* parent = nullptr);

  QTextBrowser* browser() const { return browser_; }

 private:
  QTextBrowser* browser_ = nullptr;
};

}  // namespace sievra
