#pragma once
// The Text Display: a generated program or an interpreter error, read-only, with STEP (go on to
// the next) and RUN (no more display during this run).

#include <QDialog>
#include <string>

class QLineEdit;
class QPlainTextEdit;

namespace quor {

class CTextDisplayDlg : public QDialog {
  Q_OBJECT

 public:
  CTextDisplayDlg(const std::string& text, QWidget* parent = nullptr);

  // After the dialog closed: 0 after STEP unless a number was typed, 1 after RUN.
  int runFlag() const { return runFlag_; }
  QPlainTextEdit* textField() const { return text_; }
  QLineEdit* runField() const { return runField_; }

 private:
  void step();
  void run();

  QPlainTextEdit* text_;
  QLineEdit* runField_;
  int runFlag_;
};

}  // namespace quor
