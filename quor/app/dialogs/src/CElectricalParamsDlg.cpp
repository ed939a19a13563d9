/*
 * Builds the dialog's widgets and keeps them in step with form_, which holds the values. A change
 * the user makes goes to the form first; for the master clock, the dividers and the voltage,
 * writeControls then copies the whole form back, so that derived texts such as the clock
 * frequencies follow. OK is passed to the form, which decides whether the dialog may close.
 */
#include "quor/app/dialogs/CElectricalParamsDlg.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include "quor/app/dialogs/RadioGroup.h"
#include "quor/app/dialogs/UpDownControl.h"
#include "quor/app/dialogs/smallDialogs.h"

namespace quor {

namespace {

// The controls of clock n: its divider edit, its up-down and that one's hidden code.
constexpr int DividerIds[4] = {1003, 1006, 1007, 1008};
// Looked up by clock number, since these ids form no regular run as the hidden codes (1009 + n)
// and the frequency labels (1050 + n) do.
constexpr int UpDownIds[4] = {1074, 1075, 1044, 1077};

}  // namespace

CElectricalParamsDlg::CElectricalParamsDlg(const ChipSettingsRecord& record, QWidget* parent)
    : QDialog(parent) {
  setWindowTitle(QStringLiteral("Set Electrical Parameters"));
  // The form has to be loaded before writeControls runs at the end of the set-up, because that
  // shows whatever the form holds.
  form_.init(record);
  auto* layout = new QVBoxLayout(this);

  auto* clockRow = new QHBoxLayout;
  clockRow->addWidget(new QLabel(QStringLiteral("Master Clock Frequency (fc):"), this));
  masterClock_ = new QLineEdit(this);
  masterClock_->setObjectName(QStringLiteral("1103"));
  clockRow->addWidget(masterClock_);
  clockRow->addWidget(new QLabel(QStringLiteral("KHz"), this));
  layout->addLayout(clockRow);

  auto* grid = new QGridLayout;
  for (int n = 0; n < 4; ++n) {
    grid->addWidget(new QLabel(QStringLiteral("Clock %1:  fc / ").arg(n), this), n, 0);
    dividers_[n] = new QLineEdit(this);
    dividers_[n]->setObjectName(QString::number(DividerIds[n]));
    dividers_[n]->setReadOnly(true);
    grid->addWidget(dividers_[n], n, 1);
    // The range is given from high to low on purpose: the up arrow then lowers the code, and the
    // down arrow raises it towards DividerCodeHigh.
    codes_[n] = new UpDownControl(ElectricalParamsForm::DividerCodeHigh, 0,
                                  QString::number(1009 + n), this);
    codes_[n]->setObjectName(QString::number(UpDownIds[n]));
    grid->addWidget(codes_[n], n, 2);
    grid->addWidget(new QLabel(QStringLiteral("="), this), n, 3);
    clocks_[n] = new QLabel(this);
    clocks_[n]->setObjectName(QString::number(1050 + n));
    grid->addWidget(clocks_[n], n, 4);
    grid->addWidget(new QLabel(QStringLiteral("KHz"), this), n, 5);
    // n is captured by value because the loop variable is gone by the time an arrow is clicked.
    connect(codes_[n], &UpDownControl::valueChanged, this, [this, n](int code) {
      form_.setDividerCode(n, code);
      writeControls();
    });
  }
  layout->addLayout(grid);

  auto* outclkBox = new QGroupBox(QStringLiteral("Connect to OUTCLK:"), this);
  auto* outclkRow = new QHBoxLayout(outclkBox);
  // The order of the texts sets the index, 0 to 3 for the clocks and 4 for None. That number goes
  // to setOutclk and comes back through setIndex, so reordering the texts would change what is
  // stored.
  outclk_ =
      new RadioGroup({QStringLiteral("Clock 0"), QStringLiteral("Clock 1"),
                      QStringLiteral("Clock 2"), QStringLiteral("Clock 3"), QStringLiteral("None")},
                     outclkBox, outclkRow);
  layout->addWidget(outclkBox);

  auto* voltageRow = new QHBoxLayout;
  voltageRow->addWidget(new QLabel(QStringLiteral("Voltage Reference Level :"), this));
  voltageText_ = new QLineEdit(this);
  voltageText_->setObjectName(QStringLiteral("1054"));
  voltageText_->setReadOnly(true);
  voltageRow->addWidget(voltageText_);
  voltage_ = new UpDownControl(ElectricalParamsForm::VoltageCodeLow,
                               ElectricalParamsForm::VoltageCodeHigh, QStringLiteral("1070"), this);
  voltage_->setObjectName(QStringLiteral("1046"));
  voltageRow->addWidget(voltage_);
  layout->addLayout(voltageRow);
  vref_ = new QCheckBox(QStringLiteral("Enable Internal Voltage Reference DAC (VREF)"), this);
  vref_->setObjectName(QStringLiteral("1078"));
  vmr_ = new QCheckBox(QStringLiteral("Enable Internal Analog Reference Generator (VMR)"), this);
  vmr_->setObjectName(QStringLiteral("1079"));
  layout->addWidget(vref_);
  layout->addWidget(vmr_);
  layout->addWidget(new QLabel(
      QStringLiteral("NOTE:  IPmodule Parameters should be verified and reapplied for all "
                     "currently\nplaced macros whenever any clock frequencies are changed."),
      this));

  layout->addLayout(okCancel(this, true, 1080, 1118));

  // Runs only now because it touches every control, and all of them must exist by then.
  writeControls();
  // textEdited reports the user's typing but not setText, so the refresh cannot trigger itself.
  connect(masterClock_, &QLineEdit::textEdited, this, [this](const QString& text) {
    form_.setMasterClockText(text.toStdString());
    writeControls();
  });
  connect(voltage_, &UpDownControl::valueChanged, this, [this](int code) {
    form_.setVoltageCode(code);
    writeControls();
  });
  // These three only store the choice; the control already shows it, so no refresh follows.
  connect(outclk_, &QButtonGroup::idClicked, this, [this](int id) { form_.setOutclk(id); });
  connect(vref_, &QCheckBox::toggled, this, [this](bool on) { form_.setVrefEnable(on); });
  connect(vmr_, &QCheckBox::toggled, this, [this](bool on) { form_.setVmrEnable(on); });
}

void CElectricalParamsDlg::writeControls() {
  // Setting a check box or another control from code can emit the same signals as a user's change,
  // which would write back into the form halfway through the refresh. The blockers hold until the
  // function returns.
  const QSignalBlocker b1(masterClock_), b2(vref_), b3(vmr_), b4(outclk_), b5(voltage_);
  // setText moves the cursor to the end, so the field is left alone while it already matches;
  // otherwise typing in the middle of the number would lose its place.
  if (masterClock_->text().toStdString() != form_.masterClockText())
    masterClock_->setText(QString::fromStdString(form_.masterClockText()));
  vref_->setChecked(form_.vrefEnable());
  vmr_->setChecked(form_.vmrEnable());
  outclk_->setIndex(form_.outclk());
  voltage_->setValue(form_.voltageCode());
  voltageText_->setText(QString::fromStdString(form_.voltageText()));
  for (int n = 0; n < 4; ++n) {
    const QSignalBlocker blocker(codes_[n]);
    codes_[n]->setValue(form_.dividerCode(n));
    dividers_[n]->setText(QString::number(form_.divider(n)));
    clocks_[n]->setText(QString::fromStdString(form_.clockText(n)));
  }
}

void CElectricalParamsDlg::accept() {
  // When the form refuses the values, QDialog::accept is not called and the dialog stays open with
  // its contents. The form gets this dialog as the owner for its messages.
  if (form_.accept(dialogOwner(this))) QDialog::accept();
}

}  // namespace quor
