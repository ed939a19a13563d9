#pragma once
// The list of IPmodules that realise the filter: the table in a fixed-pitch, read-only box, with
// "Print Modules" (accept) and "Close Window" (reject, the default).

#include <QDialog>
#include <string>

class QPlainTextEdit;
class QPushButton;

namespace sievra {

class CIPmoduleListDlg : public QDialog {
  Q_OBJECT

 public:
  explicit CIPmoduleListDlg(QWidget* parent = nullptr);

  // The table with its "\r\n" line ends.
  void setTable(const std::string& table);

  QPlainTextEdit* tableEdit() const { return table_; }
  QPushButton* printButton() const { return print_; }
  QPushButton* closeButton() const { return close_; }

 private:
  QPlainTextEdit* table_ = nullptr;
  QPushButton* print_ = nullptr;
  QPushButton* close_ = nullptr;
};

}  // namespace sievra
