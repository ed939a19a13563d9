/*
 * Holds the button helpers shared by the dialogs and several small dialogs built with them.
 * okCancel makes the bottom row and wires it to accept, reject and the help window, and the caller
 * then adds the row to its own layout. Most of these dialogs just load their controls in the
 * constructor and report them through a getter after exec. The simulation setup also passes its
 * texts through a form, which must find them valid before OK closes it.
 */
#include "quor/app/dialogs/smallDialogs.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include "platform/qt/startup.h"
#include "quor/app/dialogs/HelpPort.h"
#include "quor/app/dialogs/RadioGroup.h"

namespace quor {

// The button belongs to the dialog, not to the row, so it is freed with the dialog. The id becomes
// its object name.
QPushButton* addDialogButton(QWidget* dialog, QBoxLayout* row, int id, const QString& text) {
  auto* b = new QPushButton(text, dialog);
  b->setObjectName(QString::number(id));
  // Push buttons in a QDialog are auto-default, so one with the focus would take over Enter.
  // Turning that off leaves Enter to the button made default explicitly.
  b->setAutoDefault(false);
  row->addWidget(b);
  return b;
}

// Returns a row without a parent, which the caller must add to a layout. A helpId of zero leaves
// out the help button, and topic is then unused.
QHBoxLayout* okCancel(QDialog* dialog, bool cancel, int helpId, int topic,
                      const QString& helpText) {
  auto* row = new QHBoxLayout;
  row->addStretch(1);
  QPushButton* ok = addDialogButton(dialog, row, 1, QStringLiteral("OK"));
  ok->setDefault(true);
  // Through the pointer the dialog's own accept (its checks) runs.
  QObject::connect(ok, &QPushButton::clicked, dialog, &QDialog::accept);
  if (cancel) {
    QObject::connect(addDialogButton(dialog, row, 2, QStringLiteral("Cancel")),
                     &QPushButton::clicked, dialog, &QDialog::reject);
  }
  if (helpId) {
    QObject::connect(addDialogButton(dialog, row, helpId, helpText), &QPushButton::clicked, dialog,
                     [dialog, topic] { HelpPort::showTopic(topic, dialog); });
  }
  return row;
}

// Turns a widget into the owner value that message boxes need, so that they belong to this dialog
// and not to the main window.
platform::MessageOwner dialogOwner(const QWidget* dialog) {
  return platform::MessageOwner::of(platform::qt::ownerToken(dialog));
}

CLoadErrorsDlg::CLoadErrorsDlg(const std::string& text, QWidget* parent) : QDialog(parent) {
  setWindowTitle(QStringLiteral("IPmodule Load Errors"));
  text_ = new QPlainTextEdit(this);
  text_->setObjectName(QStringLiteral("1003"));
  text_->setReadOnly(true);
  text_->setLineWrapMode(QPlainTextEdit::NoWrap);
  QString shown = QString::fromStdString(text);
  // CR LF pairs become single breaks, the form in which the text widget separates lines.
  shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  text_->setPlainText(shown);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(text_, 1);
  layout->addLayout(okCancel(this, false));
  resize(460, 300);
}

CSoundDlg::CSoundDlg(int soundOn, QWidget* parent) : QDialog(parent) {
  setWindowTitle(QStringLiteral("Sound Effects Setting"));
  check_ = new QCheckBox(QStringLiteral("Sound on"), this);
  check_->setObjectName(QStringLiteral("1078"));
  // Any nonzero setting checks the box, while soundOn gives back exactly 1 or 0; a stored 5
  // returns as 1.
  check_->setChecked(soundOn != 0);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(check_);
  layout->addLayout(okCancel(this, true, 1067, 1119));
}

int CSoundDlg::soundOn() const { return check_->isChecked() ? 1 : 0; }

CNewDeviceDlg::CNewDeviceDlg(int index, QWidget* parent) : QDialog(parent) {
  setWindowTitle(QStringLiteral("New Device..."));
  auto* layout = new QVBoxLayout(this);
  group_ = new RadioGroup(
      {QStringLiteral("RT73B15"), QStringLiteral("RT---"), QStringLiteral("RT-----")}, this,
      layout);
  // Only the first device can be picked. Disabling does not stop setIndex from checking one of the
  // other two, so an index of 1 would still show as checked.
  group_->radio(1)->setEnabled(false);
  group_->radio(2)->setEnabled(false);
  group_->setIndex(index);
  layout->addLayout(okCancel(this, true));
}

// The result is the button's position, or -1 when none is checked, which the newDevice hook treats
// as no choice.
int CNewDeviceDlg::index() const { return group_->index(); }

CSerialPortDlg::CSerialPortDlg(int index, QWidget* parent) : QDialog(parent) {
  setWindowTitle(QStringLiteral("Serial Port for Chip Download Operations"));
  auto* box = new QGroupBox(QStringLiteral("Choose serial port:"), this);
  auto* radios = new QVBoxLayout(box);
  QStringList names;
  // The names count from 1 but the indexes from 0, so index 0 is COM1 and index 7 is COM8. An
  // index outside that range leaves every button unchecked.
  for (int i = 1; i <= 8; ++i) names << QStringLiteral("COM%1").arg(i);
  group_ = new RadioGroup(names, box, radios);
  group_->setIndex(index);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(box);
  layout->addLayout(okCancel(this, true, 1066, 1114));
}

int CSerialPortDlg::index() const { return group_->index(); }

CSetupSimulationDlg::CSetupSimulationDlg(const SetupSimulationValues& values, QWidget* parent)
    : QDialog(parent), form_(values) {
  setWindowTitle(QStringLiteral("Setup Simulation"));
  auto* grid = new QGridLayout;
  // Adds one labelled line edit to the grid and returns it. Read-only fields are those the user
  // cannot type in: the time step and the iteration count.
  const auto field = [&](int row, const QString& label, const char* id, bool readOnly) {
    auto* edit = new QLineEdit(this);
    edit->setObjectName(QString::fromLatin1(id));
    edit->setReadOnly(readOnly);
    grid->addWidget(new QLabel(label, this), row, 0);
    grid->addWidget(edit, row, 1);
    return edit;
  };
  start_ = field(0, QStringLiteral("Start Time"), "1091", false);
  end_ = field(1, QStringLiteral("End Time"), "1005", false);
  step_ = field(2, QStringLiteral("Time Step"), "1090", true);
  for (int row = 0; row < 3; ++row)
    grid->addWidget(new QLabel(QStringLiteral("Seconds"), this), row, 2);
  count_ = field(3, QStringLiteral("Iterations"), "1092", true);
  equations_ = new QCheckBox(QStringLiteral("Display Equations During Simulation Run"), this);
  equations_->setObjectName(QStringLiteral("1096"));
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(grid);
  layout->addWidget(equations_);
  layout->addWidget(
      new QLabel(QStringLiteral("(Note:  The Time Step is 1/2 the Master Clock period.)"), this));
  QHBoxLayout* buttons = okCancel(this, true);
  connect(addDialogButton(this, buttons, 3, QStringLiteral("Apply")), &QPushButton::clicked, this,
          &CSetupSimulationDlg::apply);
  layout->addLayout(buttons);
  // The form already holds the given values, so this fills the fields without a calculation.
  writeControls();
}

// The iteration count is not read back: it flows only from the form to its field.
void CSetupSimulationDlg::readControls() {
  form_.startText = start_->text().toStdString();
  form_.endText = end_->text().toStdString();
  form_.stepText = step_->text().toStdString();
  form_.showEquations = equations_->isChecked();
}

void CSetupSimulationDlg::writeControls() {
  const QSignalBlocker b1(start_), b2(end_), b3(step_), b4(count_), b5(equations_);
  start_->setText(QString::fromStdString(form_.startText));
  end_->setText(QString::fromStdString(form_.endText));
  step_->setText(QString::fromStdString(form_.stepText));
  count_->setText(QString::fromStdString(form_.countText));
  equations_->setChecked(form_.showEquations);
}

// Recalculates and shows the outcome with the dialog left open; whether the input was valid does
// not matter here.
void CSetupSimulationDlg::apply() {
  readControls();
  form_.calculate(dialogOwner(this));
  writeControls();
}

void CSetupSimulationDlg::accept() {
  readControls();
  const bool valid = form_.calculate(dialogOwner(this));
  // The fields are refreshed before the result is tested, so a refused OK still shows what
  // calculate left in the form.
  writeControls();
  if (valid) QDialog::accept();
}

CCellUsageDlg::CCellUsageDlg(const std::vector<std::string>& items, QWidget* parent)
    : QDialog(parent) {
  setWindowTitle(QStringLiteral("Dialog"));
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(new QLabel(QStringLiteral("CELL COMPONENT USAGE"), this));
  layout->addWidget(new QLabel(QStringLiteral("(Items in red are in use)"), this));
  auto* grid = new QGridLayout;
  // The flat item list is split into one list per cell, and the loop below reads the first four,
  // for cells 0 to 3.
  const auto lists = splitCellUsage(items);
  for (int cell = 0; cell < 4; ++cell) {
    grid->addWidget(new QLabel(QStringLiteral("CELL %1").arg(cell), this), 0, cell);
    auto* list = new QListWidget(this);
    list->setObjectName(QString::number(1001 + cell));
    for (const CellUsageLine& line : lists[cell]) {
      // Giving the list to the constructor appends the item and hands over ownership, so no
      // addItem call is needed.
      auto* item = new QListWidgetItem(QString::fromStdString(line.shown), list);
      // The shown text can differ from the original item, so the original is kept with the row
      // under UserRole.
      item->setData(Qt::UserRole, QString::fromStdString(line.item));
      item->setForeground(line.inUse ? QColor(255, 0, 0) : QColor(0, 0, 0));
    }
    grid->addWidget(list, 1, cell);
  }
  layout->addLayout(grid);
  layout->addLayout(okCancel(this, false));
}

}  // namespace quor
