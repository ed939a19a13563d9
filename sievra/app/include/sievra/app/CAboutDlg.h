#pragma once
// The About box: the program's name and version, and OK.

#include <QDialog>

namespace sievra {

inline constexpr const char* SievraVersion = "Version 1.2.8";

class CAboutDlg : public QDialog {
  Q_OBJECT

 public:
  explicit CAboutDlg(QWidget* parent = nullptr);
};

}  // namespace sievra
