/*
 * Ties two lists, an entry field and a notes button to a SelectIPmoduleForm, which callers can
 * inspect through form() but not change.
 */
#pragma once
// Select IPmodule: the libraries, the IPmodules of the chosen one and its notes.

#include <QDialog>
#include <string>

#include "quor/app/forms/SelectIPmoduleForm.h"

class QLineEdit;
class QListWidget;
class QPushButton;

namespace quor {

class DesktopViewer;

class CSelectIPmoduleDlg : public QDialog {
  Q_OBJECT

 public:
  CSelectIPmoduleDlg(const std::string& startDirectory, std::string& library,
                     SelectIPmoduleResult& result, DesktopViewer& viewer,
                     QWidget* parent = nullptr);

  void accept() override;
  const SelectIPmoduleForm& form() const { return form_; }

 private:
  void libraryChanged(int row);
  void entryChanged(int row);
  void showEntries();
  void showState();

  SelectIPmoduleForm form_;
  // Held by reference and not owned, so the viewer has to outlive the dialog.
  DesktopViewer& viewer_;
  QListWidget* libraries_;
  QListWidget* entries_;
  QLineEdit* entry_;
  QPushButton* notes_;
};

}  // namespace quor
