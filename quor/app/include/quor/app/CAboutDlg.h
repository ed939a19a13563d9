#pragma once
// The About box: the program's icon, its name, its version and OK.

#include <QDialog>

namespace quor {

class CAboutDlg : public QDialog {
  Q_OBJECT

 public:
  explicit CAboutDlg(QWidget* parent = nullptr);
};

// The program's icon, drawn in code.
QIcon quorIcon();

}  // namespace quor
