/*
 * Edits the parameters and clock of one circuit's IPmodule, with form_ doing the calculation and
 * the widgets holding only text. Each action follows the same path: readControls copies the typed
 * values into the form, the form works on them, and writeControls shows the outcome. Apply and a
 * clock change keep the dialog open, while OK stores the form's result and closes. The first
 * calculation runs by itself just after the dialog appears.
 */
#include "quor/app/dialogs/CSetParametersDlg.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QTimer>
#include <QVBoxLayout>

#include "quor/app/dialogs/HelpPort.h"
#include "quor/app/dialogs/smallDialogs.h"
#include "quor/app/forms/moduleNotes.h"

namespace quor {

namespace {

// Row 0 has ids of its own; rows 1-7 follow a pattern.
int descriptionId(int r) { return r == 0 ? 1005 : 1012 + r; }
// Row 1 gets 1006 here and 1013 from descriptionId; row 7 gets 1012 and 1019. The two ranges meet
// without overlapping, so each object name stays unique.
int valueId(int r) { return r == 0 ? 1003 : 1005 + r; }

}  // namespace

// The module is built on the circuit and the form on the module, so these members must stay
// declared in that order: C++ initialises them by declaration, not by this list.
CSetParametersDlg::CSetParametersDlg(const std::string& startDirectory, Circuit& circuit,
                                     bool showCapValues, DesktopViewer& viewer, QWidget* parent)
    : QDialog(parent),
      startDirectory_(startDirectory),
      circuit_(circuit),
      module_(circuit),
      form_(module_, showCapValues),
      viewer_(viewer) {
  setWindowTitle(QStringLiteral("Set IPmodule Parameters"));
  auto* layout = new QVBoxLayout(this);
  title_ = new QLabel(this);
  title_->setObjectName(QStringLiteral("1045"));
  layout->addWidget(title_);
  auto* parameters = new QGroupBox(QStringLiteral("Set/Change IPmodule Parameters"), this);
  auto* grid = new QGridLayout(parameters);
  int column = 0;
  for (const char* heading : {"Parameter:", "Value:", "Limits:", "Realized:"})
    grid->addWidget(new QLabel(QString::fromLatin1(heading), this), 0, column++);
  for (int r = 0; r < SetParametersForm::Rows; ++r) {
    descriptions_[r] = new QLabel(this);
    descriptions_[r]->setObjectName(QString::number(descriptionId(r)));
    values_[r] = new QLineEdit(this);
    values_[r]->setObjectName(QString::number(valueId(r)));
    limits_[r] = new QLabel(this);
    limits_[r]->setObjectName(QString::number(1020 + r));
    realised_[r] = new QLabel(this);
    realised_[r]->setObjectName(QString::number(1028 + r));
    // Grid row 0 holds the headings, so parameter r sits in grid row r + 1.
    grid->addWidget(descriptions_[r], r + 1, 0);
    grid->addWidget(values_[r], r + 1, 1);
    grid->addWidget(limits_[r], r + 1, 2);
    grid->addWidget(realised_[r], r + 1, 3);
  }
  layout->addWidget(parameters);
  auto* clockBox = new QGroupBox(QStringLiteral("This IPmodule will use Clock"), this);
  auto* clockRow = new QHBoxLayout(clockBox);
  clock_ = new QSpinBox(this);
  clock_->setObjectName(QStringLiteral("1054"));
  clock_->setRange(0, 3);
  clockRow->addWidget(clock_);
  clockText_ = new QLineEdit(this);
  clockText_->setObjectName(QStringLiteral("1055"));
  clockText_->setReadOnly(true);
  clockRow->addWidget(clockText_);
  clockRow->addWidget(new QLabel(QStringLiteral("KHz"), this));
  layout->addWidget(clockBox);
  clockNote_ = new QLabel(QStringLiteral("*Clock dependent parameter.  See IPmodule notes"), this);
  clockNote_->setObjectName(QStringLiteral("1108"));
  layout->addWidget(clockNote_);
  resultText_ = new QLabel(this);
  resultText_->setObjectName(QStringLiteral("1107"));
  layout->addWidget(resultText_);

  auto* buttons = new QHBoxLayout;
  const auto button = [&](int id, const QString& text) {
    return addDialogButton(this, buttons, id, text);
  };
  QPushButton* applyButton = button(1068, QStringLiteral("Apply"));
  // Enter therefore recalculates instead of closing the dialog.
  applyButton->setDefault(true);
  connect(applyButton, &QPushButton::clicked, this, &CSetParametersDlg::apply);
  connect(button(1, QStringLiteral("OK")), &QPushButton::clicked, this, &CSetParametersDlg::accept);
  connect(button(2, QStringLiteral("Cancel")), &QPushButton::clicked, this,
          &CSetParametersDlg::reject);
  connect(button(1069, QStringLiteral("Help")), &QPushButton::clicked, this,
          [this] { HelpPort::showTopic(1116, this); });
  connect(button(1070, QStringLiteral("Display IPmodule Notes")), &QPushButton::clicked, this,
          [this] {
            showModuleNotes(startDirectory_, circuit_.getInstanceName(), circuit_.getLibraryEntry(),
                            viewer_, dialogOwner(this));
          });
  layout->addLayout(buttons);

  // The form is filled and shown before the clock signal is connected, so setting the initial
  // clock does not count as a change by the user.
  form_.init();
  writeControls();
  connect(clock_, &QSpinBox::valueChanged, this, [this](int clock) {
    // Typed values are saved first; otherwise writeControls would overwrite edits not yet applied
    // with the form's older text.
    readControls();
    form_.changeClock(clock, dialogOwner(this));
    writeControls();
  });
}

void CSetParametersDlg::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // A dialog can be shown again after being hidden, and only the first showing starts the check.
  if (shown_) return;
  shown_ = true;
  // The values the instance holds are checked once the dialog is in view.
  QTimer::singleShot(0, this, &CSetParametersDlg::apply);
}

// Only the value column is read back; descriptions, limits and realised values flow from the form
// to the screen.
void CSetParametersDlg::readControls() {
  for (int r = 0; r < SetParametersForm::Rows; ++r)
    form_.rows()[r].value = values_[r]->text().toStdString();
}

void CSetParametersDlg::writeControls() {
  title_->setText(QString::fromStdString(form_.title()));
  for (int r = 0; r < SetParametersForm::Rows; ++r) {
    const SetParametersForm::Row& row = form_.rows()[r];
    const QSignalBlocker blocker(values_[r]);
    descriptions_[r]->setText(QString::fromStdString(row.description));
    values_[r]->setText(QString::fromStdString(row.value));
    limits_[r]->setText(QString::fromStdString(row.limits));
    realised_[r]->setText(QString::fromStdString(row.realised));
    // Row 0 can show its description alone, with no value field, when the form reports noneRow.
    descriptions_[r]->setVisible(row.shown || (r == 0 && form_.noneRow()));
    values_[r]->setVisible(row.shown);
    // The limits label also stays visible for a row that shows just a realised value.
    limits_[r]->setVisible(row.shown || row.realisedShown);
    realised_[r]->setVisible(row.realisedShown);
  }
  // Without the blocker setValue would emit valueChanged, and the handler would run changeClock
  // again from inside this refresh.
  const QSignalBlocker blocker(clock_);
  clock_->setValue(form_.clock());
  clockText_->setText(QString::fromStdString(form_.clockText()));
  resultText_->setText(QString::fromStdString(form_.resultText()));
  clockNote_->setVisible(form_.clockNoteShown());
}

// Serves both the Apply button and the timer started in showEvent. The rewrite at the end brings
// in whatever calculate changed, including row visibility.
void CSetParametersDlg::apply() {
  readControls();
  form_.calculate(dialogOwner(this));
  writeControls();
}

// The dialog closes whatever the form returns; the outcome is kept in result_ rather than used to
// hold the dialog open.
void CSetParametersDlg::accept() {
  readControls();
  result_ = form_.accept(dialogOwner(this));
  QDialog::accept();
}

// Esc and the window's close button also arrive here, so the form's cancel runs for them as well
// as for the Cancel button.
void CSetParametersDlg::reject() {
  form_.cancel();
  QDialog::reject();
}

}  // namespace quor
