/*
 * Builds the signal generator dialog and passes what the user does on to the SignalGenerator it
 * was given. The generator holds the state: after a click on a wave or a choice of file, the
 * dialog asks it again for its kind, its file name and whether Done is allowed, and shows the
 * answer. A ranged field is offered to the generator when the user leaves it. Done reads the
 * numeric fields once more and stores them only if all of them pass.
 */
#include "quor/sim/widgets/CSignalGeneratorDlg.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <optional>
#include <vector>

#include "platform/qt/startup.h"
#include "quor/sim/numberField.h"
#include "quor/sim/widgets/CToggleBitmapButton.h"

namespace quor {

namespace {

// The kind doubles as the index into waves_, so the table must name each of the six kinds exactly
// once; a kind left out would leave a null button that pressWaveButton calls.
struct WaveButton {
  int kind;
  int id;
  const char* caption;
  const char* tip;
};

// In the order the dialog shows them.
constexpr std::array<WaveButton, 6> kWaveButtons{{
    {SignalGenerator::Square, 1052, "SQUARE", "Square Wave"},
    {SignalGenerator::Sawtooth, 1053, "SAWTOOTH", "Sawtooth Wave"},
    {SignalGenerator::Sine, 1054, "SINEWAVE", "Sine Wave"},
    {SignalGenerator::Triangle, 1055, "TRIANGLE", "Triangle Wave"},
    {SignalGenerator::Arbitrary, 1056, "ARBITRARY", "Arbitrary Wave"},
    {SignalGenerator::Impulse, 1057, "IMPULSE", "Dirac Impulse"},
}};

// The fields checked when they lose focus: the ranged ones.
constexpr std::array kCheckedFields{
    SignalGenerator::Field::Amplitude, SignalGenerator::Field::DutyCycle,
    SignalGenerator::Field::Frequency, SignalGenerator::Field::ImpulseTime,
    SignalGenerator::Field::Offset};
// The fields Done reads, in the order it checks them.
constexpr std::array kDoneFields{
    SignalGenerator::Field::Amplitude, SignalGenerator::Field::Offset,
    SignalGenerator::Field::Frequency, SignalGenerator::Field::ImpulseTime,
    SignalGenerator::Field::DutyCycle, SignalGenerator::Field::Phase};

QString number(double value) { return QString::fromStdString(formatDoubleField(value)); }

// Selecting the whole text lets the next key typed replace the refused value.
void focusAndSelect(QLineEdit* edit) {
  edit->setFocus(Qt::OtherFocusReason);
  edit->selectAll();
}

// Makes the dialog the owner of the messages and questions that the field reader and the generator
// put up.
platform::MessageOwner ownerOf(const QWidget* widget) {
  return platform::MessageOwner::of(platform::qt::ownerToken(widget));
}

}  // namespace

// All three pointers must be set, which addRow does. For the file row the unit is the Browse
// button, so it comes and goes with the file name.
void CSignalGeneratorDlg::Row::setShown(bool shown) const {
  for (QWidget* w : std::initializer_list<QWidget*>{caption, edit, unit}) w->setVisible(shown);
}

// The generator is kept by reference and must outlive the dialog.
CSignalGeneratorDlg::CSignalGeneratorDlg(SignalGenerator& generator, QWidget* parent)
    : QDialog(parent), generator_(generator) {
  setWindowTitle(QStringLiteral("Signal Generator Control"));
  setObjectName(QStringLiteral("164"));

  auto* layout = new QVBoxLayout(this);
  auto* waveRow = new QHBoxLayout;
  for (const WaveButton& b : kWaveButtons) {
    auto* button = new CToggleBitmapButton(QString::fromLatin1(b.caption), this);
    button->setObjectName(QString::number(b.id));
    button->setToolTip(QString::fromLatin1(b.tip));
    waves_[static_cast<std::size_t>(b.kind)] = button;
    waveRow->addWidget(button);
    connect(button, &QAbstractButton::clicked, this, [this, kind = b.kind] { waveClicked(kind); });
  }
  waveRow->addStretch(1);
  layout->addLayout(waveRow);

  auto* fields = new QGridLayout;
  int line = 0;
  // Uses the next free grid row on each call, so the order of the calls is the order on the
  // screen.
  const auto addRow = [&](Row& row, int id, const char* caption, QWidget* unit, const char* tip) {
    row.caption = new QLabel(QString::fromLatin1(caption), this);
    row.edit = new QLineEdit(this);
    row.edit->setObjectName(QString::number(id));
    if (tip) row.edit->setToolTip(QString::fromLatin1(tip));
    // The buddy makes the letter marked with & in the caption, such as Alt+A for Amplitude, move
    // the focus to this field.
    row.caption->setBuddy(row.edit);
    row.unit = unit;
    fields->addWidget(row.caption, line, 0);
    fields->addWidget(row.edit, line, 1);
    fields->addWidget(row.unit, line, 2);
    ++line;
  };
  const auto unit = [this](const char* text) {
    return new QLabel(QString::fromLatin1(text), this);
  };
  addRow(amplitude_, 1000, "&Amplitude", unit("V"), "Amplitude (-2.5 V, 2.5 V)");
  addRow(frequency_, 1002, "&Frequency", unit("kHz"), "Frequency (1 Hz, 100 MHz)");
  addRow(offset_, 1001, "&Offset", unit("V"), "Offset (-2.5 V, 2.5 V)");
  addRow(dutyCycle_, 1005, "D&uty Cycle", unit("%"), "Duty Cycle (0, 100)");
  addRow(impulseTime_, 1004, "&Impulse Time", unit("ms"), "Impulse Location (0 s, 10 s)");
  addRow(phase_, 1007, "&Phase", unit("deg"), nullptr);
  browse_ = new QPushButton(QStringLiteral("&Browse..."), this);
  browse_->setObjectName(QStringLiteral("1003"));
  browse_->setToolTip(QStringLiteral("Select Arbitrary Data File"));
  // A push button in a dialog is otherwise an auto-default one, which Enter presses while it has
  // the focus. Browse and Cancel opt out, so that Enter goes to Done.
  browse_->setAutoDefault(false);
  addRow(file_, 1006, "Data Fi&le", browse_, nullptr);
  // The name shown is the file loaded: only Browse changes it.
  file_.edit->setReadOnly(true);
  file_.edit->setMinimumWidth(240);
  layout->addLayout(fields);
  layout->addStretch(1);

  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  done_ = new QPushButton(QStringLiteral("Done"), this);
  done_->setObjectName(QStringLiteral("1"));
  done_->setDefault(true);
  auto* cancel = new QPushButton(QStringLiteral("Cancel"), this);
  cancel->setObjectName(QStringLiteral("2"));
  cancel->setAutoDefault(false);
  buttons->addWidget(done_);
  buttons->addWidget(cancel);
  layout->addLayout(buttons);
  connect(done_, &QPushButton::clicked, this, &CSignalGeneratorDlg::accept);
  connect(cancel, &QPushButton::clicked, this, &CSignalGeneratorDlg::reject);
  connect(browse_, &QPushButton::clicked, this, &CSignalGeneratorDlg::browse);

  // editingFinished comes when the focus leaves and also on Enter. Phase is not in this list, so
  // it is read only by accept.
  for (SignalGenerator::Field field : kCheckedFields)
    connect(editOf(field), &QLineEdit::editingFinished, this, [this, field] { fieldLeft(field); });

  // Must come before the three calls below, which show what the generator then holds.
  generator_.init();
  pressWaveButton(generator_.kind);
  writeFields();
  applyFieldRules();
}

CSignalGeneratorDlg::~CSignalGeneratorDlg() = default;

// Has an entry for each field in kCheckedFields and kDoneFields; a value outside the enumerators
// falls back to the amplitude edit, so the result is not null once the rows exist.
QLineEdit* CSignalGeneratorDlg::editOf(SignalGenerator::Field field) const {
  switch (field) {
    case SignalGenerator::Field::Amplitude:
      return amplitude_.edit;
    case SignalGenerator::Field::DutyCycle:
      return dutyCycle_.edit;
    case SignalGenerator::Field::Frequency:
      return frequency_.edit;
    case SignalGenerator::Field::ImpulseTime:
      return impulseTime_.edit;
    case SignalGenerator::Field::Offset:
      return offset_.edit;
    case SignalGenerator::Field::Phase:
      return phase_.edit;
  }
  return amplitude_.edit;
}

// Fills the hidden fields as well, because accept reads all of kDoneFields whatever the wave.
void CSignalGeneratorDlg::writeFields() {
  for (SignalGenerator::Field field : kDoneFields)
    editOf(field)->setText(number(generator_.valueOf(field)));
  file_.edit->setText(QString::fromStdString(generator_.dataFileName));
}

void CSignalGeneratorDlg::waveClicked(int kind) {
  // The button has toggled already; the generator follows it, and a pressed button releases
  // the others.
  generator_.pressKind(kind);
  // The kind is read back from the generator instead of using the parameter, so the buttons show
  // what pressKind made of the click.
  pressWaveButton(generator_.kind);
  applyFieldRules();
}

// Sets all six buttons, so at most one stays on: kind 2 leaves only waves_[2] pressed, and a kind
// outside 0 to 5 matches none and releases them all.
void CSignalGeneratorDlg::pressWaveButton(int kind) {
  for (std::size_t k = 0; k < waves_.size(); ++k) waves_[k]->setState(static_cast<int>(k) == kind);
}

// Has to run after each change of the wave or the data file, since both the visible rows and the
// Done button are taken from the generator here.
void CSignalGeneratorDlg::applyFieldRules() {
  const SignalGenerator::Fields shown = SignalGenerator::fieldsFor(generator_.kind);
  amplitude_.setShown(shown.amplitude);
  frequency_.setShown(shown.frequencyOffset);
  offset_.setShown(shown.frequencyOffset);
  dutyCycle_.setShown(shown.dutyCycle);
  impulseTime_.setShown(shown.impulseTime);
  phase_.setShown(shown.phase);
  file_.setShown(shown.dataFile);
  done_->setEnabled(generator_.doneEnabled());
}

void CSignalGeneratorDlg::restoreField(QLineEdit* edit, double value) {
  edit->setText(number(value));
  focusAndSelect(edit);
}

void CSignalGeneratorDlg::fieldLeft(SignalGenerator::Field field) {
  QLineEdit* edit = editOf(field);
  // Remembered before leaveField runs, so that a refused entry can be replaced by the value the
  // field had before.
  const double previous = generator_.valueOf(field);
  // The generator supplies the rule and decides whether the entry counts; the lambda only reads
  // the text under that rule, during this call.
  const bool taken = generator_.leaveField(field, [&](const FieldRule& rule) {
    return readDoubleField(edit->text().toStdString(), ownerOf(this), rule);
  });
  if (!taken) restoreField(edit, previous);
}

void CSignalGeneratorDlg::browse() {
  generator_.browse(ownerOf(this));
  // Taken from the generator whatever came of browse, so the field shows the name the generator
  // holds now.
  file_.edit->setText(QString::fromStdString(generator_.dataFileName));
  applyFieldRules();
}

// Works in two passes: read every field, then store. If Frequency fails, Amplitude and Offset have
// been read but not stored, the later fields are not looked at, and the dialog stays open with
// Frequency selected.
void CSignalGeneratorDlg::accept() {
  if (!generator_.doneEnabled()) return;
  std::vector<double> values;
  for (SignalGenerator::Field field : kDoneFields) {
    QLineEdit* edit = editOf(field);
    const auto value =
        readDoubleField(edit->text().toStdString(), ownerOf(this), SignalGenerator::ruleOf(field));
    if (!value) {
      focusAndSelect(edit);
      return;
    }
    values.push_back(*value);
  }
  // The loop above returned at the first failure, so values has one entry for each field here, in
  // the order of kDoneFields.
  for (std::size_t i = 0; i < kDoneFields.size(); ++i)
    generator_.valueOf(kDoneFields[i]) = values[i];
  QDialog::accept();
}

void CSignalGeneratorDlg::reject() {
  // A false answer keeps the dialog open, also for the close box, because QDialog ignores a close
  // event if reject leaves the dialog visible.
  if (!generator_.cancel(ownerOf(this))) return;
  pressWaveButton(SignalGenerator::Sine);
  QDialog::reject();
}

}  // namespace quor
