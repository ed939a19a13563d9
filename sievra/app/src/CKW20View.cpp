/*
 * Connects a form object that holds the filter's state to the widgets that show and edit it. Most
 * user actions follow one path: readControls() copies the typed texts into the form, a form
 * handler acts on them, and changed() writes the whole state back and marks the document modified.
 * Without the first step the write-back would replace text still being typed. While it runs,
 * updating_ keeps the focus filter from starting the cycle again. Widgets are found by id through
 * controls_, which buildControls() must have filled first.
 */
#include "sievra/app/CKW20View.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QFocusEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QPushButton>
#include <QRadioButton>
#include <QScopedValueRollback>
#include <QSignalBlocker>

#include "sievra/app/PlotHost.h"
#include "sievra/form/fileCommands.h"

namespace sievra {
namespace {

constexpr int FormWidth = 1060;
constexpr int FormHeight = 610;
// The panel starts right of the 718-pixel plot, and its unit column ends at 730 + 272 + 48 = 1050,
// inside the form's 1060.
constexpr int PanelX = 730;
constexpr int RowHeight = 48;
// Below the status line, which ends at 398 + 24 = 422; the option groups are 176 high and end at
// 606, inside 610.
constexpr int OptionsTop = 430;

QString idName(int id) { return QString::number(id); }

}  // namespace

CKW20View::CKW20View(CKW20Doc& document, QWidget* parent) : QWidget(parent), document_(document) {
  setMinimumSize(FormWidth, FormHeight);
  resize(FormWidth, FormHeight);
  // The controls must exist before updateFromForm(), which looks them up by id without a null
  // check.
  buildControls();

  auto* enter = new QAction(this);
  enter->setShortcuts({QKeySequence(Qt::Key_Return), QKeySequence(Qt::Key_Enter)});
  enter->setShortcutContext(Qt::WindowShortcut);
  connect(enter, &QAction::triggered, this, &CKW20View::enterPressed);
  addAction(enter);

  updateFromForm();
}

QWidget* CKW20View::control(int id) const {
  auto found = controls_.find(id);
  return found == controls_.end() ? nullptr : found->second;
}

QLineEdit* CKW20View::addParameterRow(int editId, const char* label, int labelId, int unitId,
                                      int row) {
  // Row 3 gives y = 146, so its edit sits at 156, level with its unit.
  int y = 2 + row * RowHeight;
  auto* text = new QLabel(QString::fromUtf8(label), this);
  text->setGeometry(PanelX, y, 180, 44);
  auto* edit = new QLineEdit(this);
  edit->setGeometry(PanelX + 185, y + 10, 80, 24);
  edit->setObjectName(idName(editId));
  // Lets eventFilter() see the edit lose focus, which is when the typed value is taken in and the
  // plot recomputed.
  edit->installEventFilter(this);
  auto* unit = new QLabel(editId == RippleEdit || editId == GainEdit || editId == AttenuationEdit
                              ? QStringLiteral("dB")
                              : QStringLiteral("kHz"),
                          this);
  unit->setGeometry(PanelX + 272, y + 10, 48, 24);
  controls_[editId] = edit;
  parameterEdits_[editId] = edit;
  // An id of 0 leaves the label without an object name and out of controls_, so control() cannot
  // find it.
  if (labelId) {
    text->setObjectName(idName(labelId));
    controls_[labelId] = text;
  }
  if (unitId) {
    unit->setObjectName(idName(unitId));
    controls_[unitId] = unit;
  }
  return edit;
}

QLineEdit* CKW20View::addResultEdit(int id, QWidget* parent, QRect geometry) {
  auto* edit = new QLineEdit(parent);
  edit->setObjectName(idName(id));
  edit->setReadOnly(true);
  edit->setAlignment(Qt::AlignCenter);
  // Read-only alone would still let Tab and clicks land here.
  edit->setFocusPolicy(Qt::NoFocus);
  edit->setGeometry(geometry);
  controls_[id] = edit;
  return edit;
}

void CKW20View::buildControls() {
  plotHost_ = new PlotHost(this);
  plotHost_->setObjectName(idName(PlotFrame));
  plotHost_->move(0, 0);
  controls_[PlotFrame] = plotHost_;
  connect(plotHost_, &PlotHost::mouseMoved, this, &CKW20View::plotMouseMoved);

  addParameterRow(RippleEdit, "Passband Ripple\n (0.01to 9.99)", 0, 0, 0);
  addParameterRow(GainEdit, "Passband Gain\n(-10 to +10)", 0, 0, 1);
  addParameterRow(AttenuationEdit, "Stop Band Attenuation\n(5.0 to 80.)", 0, 0, 2);
  addParameterRow(CornerLowEdit, "Corner Freq. Low\n(0.007 to 1000 kHz)", CornerLowLabel,
                  CornerLowUnit, 3);
  addParameterRow(StopLowEdit, "Stop Freq. Low\n(0.007 to 1000 kHz)", StopLowLabel, StopLowUnit, 4);
  addParameterRow(CornerHighEdit, "Corner Freq.  High\n(0.007 to 1000 kHz)", CornerHighLabel,
                  CornerHighUnit, 5);
  addParameterRow(StopHighEdit, "Stop Freq. High\n(0.007 to 1000 kHz)", StopHighLabel, StopHighUnit,
                  6);
  // Disabled for the user, yet still in parameterEdits_, so its text travels between form and edit
  // with the others.
  addParameterRow(ClockEdit, "Clock Freq\n(>10,<20000)", 0, 0, 7)->setEnabled(false);

  auto* status = addResultEdit(StatusLine, this, QRect(0, 398, PlotHost::Width, 24));
  status->setFocusPolicy(Qt::NoFocus);

  auto* types = new QGroupBox(QStringLiteral("Filter Type"), this);
  types->setGeometry(0, OptionsTop, 150, 176);
  const char* typeNames[] = {"Low Pass", "High Pass", "Band Pass", "Band Stop"};
  for (int t = 0; t < 4; ++t) {
    auto* radio = new QRadioButton(QString::fromLatin1(typeNames[t]), types);
    // The button ids must be consecutive in this order, as t is both the id offset and the type
    // number the form uses: Band Pass is t = 2.
    radio->setObjectName(idName(LowPassButton + t));
    radio->setGeometry(12, 40 + t * 26, 130, 24);
    controls_[LowPassButton + t] = radio;
    // clicked fires for user actions but not for setChecked(), so writing the state back cannot
    // call the form's handler.
    connect(radio, &QRadioButton::clicked, this, [this, t] {
      readControls();
      form_.selectFilterType(t);
      changed();
    });
  }

  auto* approximations = new QGroupBox(QStringLiteral("Approximation"), this);
  approximations->setGeometry(158, OptionsTop, 310, 176);
  auto* polesHeading = new QLabel(QStringLiteral("Poles"), approximations);
  polesHeading->setGeometry(172, 20, 60, 18);
  polesHeading->setAlignment(Qt::AlignCenter);
  auto* cabsHeading = new QLabel(QStringLiteral("CABs"), approximations);
  cabsHeading->setGeometry(238, 20, 60, 18);
  cabsHeading->setAlignment(Qt::AlignCenter);
  const char* approximationNames[] = {"Butterworth", "Chebyshev", "Inverse Chebyshev", "Elliptic",
                                      "Bessel"};
  const int approximationIds[] = {ButterworthButton, ChebyshevButton, InverseChebyshevButton,
                                  EllipticButton, BesselButton};
  // Both arrays have five entries, so design::Bessel must not be greater than 4; a is also the
  // form's approximation number.
  for (int a = 0; a <= design::Bessel; ++a) {
    auto* radio = new QRadioButton(QString::fromLatin1(approximationNames[a]), approximations);
    radio->setObjectName(idName(approximationIds[a]));
    radio->setGeometry(12, 40 + a * 26, 158, 24);
    controls_[approximationIds[a]] = radio;
    connect(radio, &QRadioButton::clicked, this, [this, a] {
      readControls();
      form_.selectApproximation(a);
      changed();
    });
    addResultEdit(PolesFirst + a, approximations, QRect(172, 40 + a * 26, 60, 24));
    addResultEdit(CabsFirst + a, approximations, QRect(238, 40 + a * 26, 60, 24));
  }
  control(BesselButton)->setEnabled(false);

  auto* plot = new QGroupBox(QStringLiteral("Plot"), this);
  plot->setGeometry(476, OptionsTop, 242, 176);
  struct Box {
    int id;
    const char* text;
    // The form setter the box calls; keeping it beside the id lets one lambda serve all the boxes
    // in the table.
    void (FilterForm::*handler)(bool);
    int column, row;
  };
  const Box boxes[] = {
      {AmplitudeDbBox, "Amplitude dB", &FilterForm::setAmplitudeDb, 0, 0},
      {AmplitudeVoltsBox, "Amplitude V/V", &FilterForm::setAmplitudeVolts, 0, 1},
      {PhaseDegreesBox, "Phase (Deg)", &FilterForm::setPhaseDegrees, 0, 2},
      {PhaseRadiansBox, "Phase (Rad)", &FilterForm::setPhaseRadians, 0, 3},
      {GroupDelayBox, "Group Delay", &FilterForm::setGroupDelay, 0, 4},
      {StepBox, "Step", &FilterForm::setStep, 1, 0},
      {ImpulseBox, "Impulse", &FilterForm::setImpulse, 1, 1},
      {PoleZeroBox, "Pole-Zero", &FilterForm::setPoleZero, 1, 2},
  };
  for (const Box& b : boxes) {
    auto* box = new QCheckBox(QString::fromLatin1(b.text), plot);
    box->setObjectName(idName(b.id));
    box->setGeometry(12 + b.column * 124, 40 + b.row * 26, 118, 24);
    controls_[b.id] = box;
    // Copied for the lambda, because boxes is gone when this function returns.
    auto handler = b.handler;
    connect(box, &QCheckBox::clicked, this, [this, handler](bool checked) {
      readControls();
      (form_.*handler)(checked);
      changed();
    });
  }
  for (int id : {StepBox, ImpulseBox, PoleZeroBox}) control(id)->setEnabled(false);

  auto* smallSignal = new QCheckBox(QStringLiteral("Small signal"), this);
  smallSignal->setObjectName(idName(SmallSignalBox));
  smallSignal->setGeometry(PanelX, OptionsTop + 14, 150, 24);
  controls_[SmallSignalBox] = smallSignal;
  connect(smallSignal, &QCheckBox::clicked, this, [this](bool checked) {
    readControls();
    form_.setSmallSignal(checked);
    changed();
  });

  ipmodulesButton_ = new QPushButton(QStringLiteral("IPmodules"), this);
  ipmodulesButton_->setObjectName(idName(IPmodulesButton));
  ipmodulesButton_->setGeometry(PanelX, OptionsTop + 54, 120, 30);
  controls_[IPmodulesButton] = ipmodulesButton_;
  connect(ipmodulesButton_, &QPushButton::clicked, this, &CKW20View::runIPmodules);
}

void CKW20View::setHooks(ViewHooks hooks) {
  hooks_ = std::move(hooks);
  updateFromForm();
  emit hooksChanged();
}

// Texts are passed on as typed, those of disabled edits included; nothing is checked here.
void CKW20View::readControls() {
  for (const auto& [id, edit] : parameterEdits_) form_.setText(id, edit->text().toStdString());
}

void CKW20View::updateFromForm() {
  // Disabling the edit that has the focus moves the focus on; that is no edit of the user's.
  QScopedValueRollback<bool> updating(updating_, true);
  for (const auto& [id, edit] : parameterEdits_) {
    QSignalBlocker block(edit);
    QString text = QString::fromStdString(form_.text(id));
    // setText() moves the cursor to the end and drops selection and undo history, so an edit that
    // already shows the text is left alone.
    if (edit->text() != text) edit->setText(text);
    // Marked edits show yellow text on red; the disabled ones keep their grey.
    QPalette palette = edit->palette();
    bool marked = form_.isMarked(id);
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
      palette.setColor(group, QPalette::Base, marked ? QColor(255, 0, 0) : QColor(Qt::white));
      palette.setColor(group, QPalette::Text, marked ? QColor(255, 255, 0) : QColor(Qt::black));
    }
    edit->setPalette(palette);
  }
  enableParameterFields();

  // Qt ignores setChecked(false) on the checked radio of a group; checking the new one is what
  // clears the old, so the order of the calls does not matter.
  auto check = [this](int id, bool on) {
    auto* button = static_cast<QAbstractButton*>(control(id));
    QSignalBlocker block(button);
    button->setChecked(on);
  };
  for (int t = 0; t < 4; ++t) check(LowPassButton + t, form_.filterType() == t);
  const int approximationIds[] = {ButterworthButton, ChebyshevButton, InverseChebyshevButton,
                                  EllipticButton, BesselButton};
  for (int a = 0; a <= design::Bessel; ++a) check(approximationIds[a], form_.approximation() == a);
  const PlotOptions& o = form_.options();
  check(AmplitudeDbBox, o.amplitudeDb);
  check(AmplitudeVoltsBox, o.amplitudeVolts);
  check(PhaseDegreesBox, o.phaseDegrees);
  check(PhaseRadiansBox, o.phaseRadians);
  check(GroupDelayBox, o.groupDelay);
  check(StepBox, o.step);
  check(ImpulseBox, o.impulse);
  check(PoleZeroBox, o.poleZero);
  check(SmallSignalBox, form_.smallSignal());

  auto setResult = [this](int id, const std::string& text) {
    auto* edit = static_cast<QLineEdit*>(control(id));
    QSignalBlocker block(edit);
    edit->setText(QString::fromStdString(text));
  };
  for (int a = 0; a <= design::Bessel; ++a) {
    setResult(PolesFirst + a, form_.polesText(a));
    setResult(CabsFirst + a, form_.cabsText(a));
  }
  setResult(StatusLine, form_.statusLine());
  // Both are needed: the form must allow the command and a hook must be there to run it.
  ipmodulesButton_->setEnabled(form_.ipmodulesEnabled() && hooks_.ipmodules != nullptr);

  plotHost_->redraw(form_);
}

// Edits, labels and units are switched together; ripple, gain and attenuation are not in the list,
// so the filter type does not affect them.
void CKW20View::enableParameterFields() {
  for (int id :
       {CornerLowEdit, StopLowEdit, CornerLowLabel, StopLowLabel, CornerLowUnit, StopLowUnit,
        CornerHighEdit, StopHighEdit, CornerHighLabel, StopHighLabel, CornerHighUnit, StopHighUnit})
    control(id)->setEnabled(form_.isFieldEnabled(id));
}

// For user actions on the form; the file commands call updateFromForm() alone, so the view does
// not mark the document modified by itself.
void CKW20View::changed() {
  updateFromForm();
  document_.setModified(true);
}

// Leaving a parameter edit acts like pressing Enter. The event is still handed on, so the edit
// finishes its own focus handling.
bool CKW20View::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::FocusOut) {
    auto* focus = static_cast<QFocusEvent*>(event);
    // A menu opening is no change of field; the clock cannot be edited.
    if (!updating_ && focus->reason() != Qt::PopupFocusReason && watched != control(ClockEdit)) {
      readControls();
      form_.validateAndPlot();
      changed();
    }
  }
  return QWidget::eventFilter(watched, event);
}

// The window-wide shortcut takes the key before a focused button could react to it, so the
// button's command is started here.
void CKW20View::enterPressed() {
  if (QApplication::focusWidget() == ipmodulesButton_) {
    runIPmodules();
    return;
  }
  readControls();
  form_.validateAndPlot();
  changed();
}

// Repeats the button's condition because Enter also leads here, and calling an empty std::function
// throws.
void CKW20View::runIPmodules() {
  if (form_.ipmodulesEnabled() && hooks_.ipmodules) hooks_.ipmodules();
}

void CKW20View::plotMouseMoved(QPoint position, bool leftButton) {
  bool insideHost = position.x() >= 0 && position.x() <= PlotHost::Width && position.y() >= 0 &&
                    position.y() <= 388;
  // The form works in the chart's world coordinates, not pixels, so the position is mapped before
  // it is passed on.
  CChartPoint world = plotHost_->chart().mapToWorld(position.x(), position.y());
  MouseOutcome outcome = form_.mouseMove(world.x, world.y, insideHost, leftButton);
  Qt::CursorShape shape = Qt::ArrowCursor;
  switch (outcome.pointer) {
    case PointerShape::Cross:
      shape = Qt::CrossCursor;
      break;
    case PointerShape::SizeHorizontal:
      shape = Qt::SizeHorCursor;
      break;
    case PointerShape::SizeVertical:
      shape = Qt::SizeVerCursor;
      break;
    case PointerShape::Arrow:
      break;
  }
  plotHost_->setCursor(shape);
  emit statusMessage(QString::fromStdString(outcome.message));
  // Plain movement only sets pointer and message; the plot is redrawn and the document marked only
  // when the form reports a change.
  if (outcome.changed) changed();
}

bool CKW20View::fileNew() {
  readControls();
  bool done = newFilter(form_, document_);
  // Runs whether or not the command went through, so the controls match whatever state the form
  // was left in.
  updateFromForm();
  return done;
}

bool CKW20View::fileOpen() {
  readControls();
  bool done = loadParameterFile(form_, document_);
  updateFromForm();
  return done;
}

bool CKW20View::fileSave() {
  // Text still in an edit has to reach the form first, or the file would miss it.
  readControls();
  return saveParameterFile(form_, document_);
}

bool CKW20View::fileSaveAs() {
  readControls();
  return saveParameterFileAs(form_, document_);
}

bool CKW20View::saveAnalysisFile() { return exportAnalysisCsv(form_); }

bool CKW20View::openFile(const std::string& path) {
  bool done = openParameterFile(form_, document_, path);
  updateFromForm();
  return done;
}

bool CKW20View::canClose() {
  // Brings the form up to date first, since saveModified() is given the form and not the edits.
  readControls();
  return saveModified(form_, document_);
}

}  // namespace sievra
