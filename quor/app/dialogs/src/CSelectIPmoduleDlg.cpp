/*
 * Lets the user pick a library and then an IPmodule in it, with the rules kept in form_ and the
 * widgets only mirroring it. A row change is passed to the form first, and showEntries or
 * showState then copies the form's state back to the lists, field, title and notes button. OK
 * closes the dialog only if the form accepts the choice, which it writes to the caller's result.
 */
#include "quor/app/dialogs/CSelectIPmoduleDlg.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSignalBlocker>

#include "quor/app/dialogs/smallDialogs.h"
#include "quor/app/forms/moduleNotes.h"

namespace quor {

// The form keeps references to library and result, so both must outlive the dialog.
CSelectIPmoduleDlg::CSelectIPmoduleDlg(const std::string& startDirectory, std::string& library,
                                       SelectIPmoduleResult& result, DesktopViewer& viewer,
                                       QWidget* parent)
    : QDialog(parent), form_(startDirectory, library, result), viewer_(viewer) {
  // The owner is set before init so that a box the form shows while listing already belongs to
  // this dialog.
  form_.setOwner(dialogOwner(this));
  libraries_ = new QListWidget(this);
  libraries_->setObjectName(QStringLiteral("1001"));
  entries_ = new QListWidget(this);
  entries_->setObjectName(QStringLiteral("1002"));
  entry_ = new QLineEdit(this);
  entry_->setObjectName(QStringLiteral("1003"));
  entry_->setReadOnly(true);
  auto* grid = new QGridLayout(this);
  grid->addWidget(new QLabel(QStringLiteral("IPmodule Libraries"), this), 0, 0);
  grid->addWidget(new QLabel(QStringLiteral("IPmodules"), this), 0, 1);
  grid->addWidget(libraries_, 1, 0);
  grid->addWidget(entries_, 1, 1);
  auto* field = new QHBoxLayout;
  field->addWidget(new QLabel(QStringLiteral("IPModule:"), this));
  field->addWidget(entry_, 1);
  grid->addLayout(field, 2, 0, 1, 2);
  QHBoxLayout* row = okCancel(this, true, 1000, 1117, QStringLiteral("HELP"));
  notes_ = addDialogButton(this, row, 1069, QStringLiteral("Display IPmodule Notes"));
  connect(notes_, &QPushButton::clicked, this, [this] {
    showModuleNotes(form_.startDirectory(), form_.libraries()[form_.selectedLibrary()],
                    form_.entryText(), viewer_, dialogOwner(this));
  });
  grid->addLayout(row, 3, 0, 1, 2);
  resize(640, 400);

  form_.init();
  {
    const QSignalBlocker blocker(libraries_);
    for (const std::string& name : form_.libraries())
      libraries_->addItem(QString::fromStdString(name));
    libraries_->setCurrentRow(form_.selectedLibrary());
  }
  showEntries();
  // Connected only after the first fill, so filling the lists does not call back into the form as
  // if the user had chosen something.
  connect(libraries_, &QListWidget::currentRowChanged, this, &CSelectIPmoduleDlg::libraryChanged);
  connect(entries_, &QListWidget::currentRowChanged, this, &CSelectIPmoduleDlg::entryChanged);
  connect(entries_, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem* item) {
    // The clicked row is passed on explicitly before OK, because a double click on the row that is
    // already current gives no row change.
    entryChanged(entries_->row(item));
    accept();
  });
}

void CSelectIPmoduleDlg::showEntries() {
  // Clearing and refilling moves the current row. Unblocked, that would reach entryChanged and
  // select an entry the user never chose.
  const QSignalBlocker blocker(entries_);
  entries_->clear();
  for (const std::string& text : form_.shownEntries())
    entries_->addItem(QString::fromStdString(text));
  showState();
}

void CSelectIPmoduleDlg::showState() {
  const QSignalBlocker blocker(entry_);
  entry_->setText(QString::fromStdString(form_.entryText()));
  setWindowTitle(QString::fromStdString(form_.title()));
  notes_->setEnabled(form_.notesEnabled());
}

// The form reads the new library's entries first; showEntries then replaces the list and, through
// showState, the field and title.
void CSelectIPmoduleDlg::libraryChanged(int row) {
  form_.selectLibrary(row);
  showEntries();
}

void CSelectIPmoduleDlg::entryChanged(int row) {
  form_.selectEntry(row);
  showState();
}

void CSelectIPmoduleDlg::accept() {
  if (form_.accept()) QDialog::accept();
}

}  // namespace quor
