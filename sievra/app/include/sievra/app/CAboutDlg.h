#pragma once
// The About box: the program's name and version, and OK.

#include <QDialog>

#include "sievra/form/version.h"

namespace sievra {

class CAboutDlg : public QDialog {
  Q_OBJECT

 public:
  explicit CAboutDlg(QWidget* parent = nullptr);
};

}  // namespace sievra
