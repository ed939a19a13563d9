/*
 * Builds the oscilloscope window and keeps its controls, its ScopeModel and its picture in step.
 * Samples go straight into the model and wait there for the next redraw. A change by the user is
 * written to the model first, what depends on it is recomputed, and renew then copies the model
 * back into the controls and redraws. That copying fires the controls' own signals, which their
 * handlers ignore while renewing_ is set. The display area is a plain widget whose paint, resize
 * and mouse events are handled in eventFilter.
 */
#include "quor/sim/widgets/COscilloscopeDlg.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScrollBar>
#include <QSpinBox>
#include <algorithm>
#include <cmath>

#include "quor/sim/widgets/CToggleBitmapButton.h"

namespace quor {

namespace {

struct ChannelIds {
  int button, volts, label, position, shown, readout;
};

// Indexed by channel number, so entry 0 is only a filler and the loops start at 1. A further
// channel needs its own row here, because kIds[c] is read for each c below kScopeChannels.
constexpr std::array<ChannelIds, 5> kIds{{
    {0, 0, 0, 0, 0, 0},
    {1008, 1026, 1017, 1029, 1021, 1046},
    {1012, 1004, 1018, 1007, 1034, 1043},
    {1013, 1005, 1019, 1011, 1035, 1044},
    {1014, 1006, 1020, 1016, 1036, 1045},
}};

// Sets the number as object name, so that findChild can look the widget up by a text such as
// "1001", and returns the widget with its own type so that it can be created and named in one
// expression.
template <typename W>
W* named(W* widget, int id) {
  widget->setObjectName(QString::number(id));
  return widget;
}

QLabel* colouredLabel(int id, scope::ScopeRgb rgb, const QFont& font) {
  auto* label = named(new QLabel, id);
  label->setFont(font);
  label->setAutoFillBackground(false);
  label->setStyleSheet(QStringLiteral("color: rgb(%1, %2, %3); background: transparent;")
                           .arg(rgb.r)
                           .arg(rgb.g)
                           .arg(rgb.b));
  return label;
}

// The widest texts of the time and volt formats ("%8.3f ms", "%7.2f mV").
constexpr const char* kWidestTime = "8888.888 ms";
constexpr const char* kWidestVolts = "-888.88 mV";

// A text that changes after the window is laid out (the record's times, the read-outs) keeps
// the room of its widest form; otherwise the layout, planned around a short or empty text,
// squeezes it and cuts off its unit.
void reserveWidth(QLabel* label, const char* widest) {
  label->setText(QString::fromLatin1(widest));
  // sizeHint measures with the label's current font, so the font has to be set before this call.
  label->setMinimumWidth(label->sizeHint().width());
  label->clear();
}

}  // namespace

COscilloscopeDlg::COscilloscopeDlg(bool hasOwnerView) : hasOwnerView_(hasOwnerView) {
  setWindowTitle(QStringLiteral("Oscilloscope"));
  setObjectName(QStringLiteral("156"));
  QFont bold = font();
  bold.setWeight(QFont::Black);

  area_ = named(new QWidget, 1001);
  area_->setMinimumSize(401, 321);
  // Without tracking, Qt reports moves only while a button is down, and the pointer shape would
  // not change over a trace.
  area_->setMouseTracking(true);
  area_->installEventFilter(this);
  // The Paint branch of eventFilter covers the area with the picture, so Qt need not erase the
  // background first.
  area_->setAttribute(Qt::WA_OpaquePaintEvent);

  // The dialog becomes the parent of the widgets added to this layout and deletes them with
  // itself, which is why they are created without one.
  auto* grid = new QGridLayout(this);
  grid->addWidget(area_, 0, 0, 1, 6);
  grid->setRowStretch(0, 1);
  slider_ = named(new QScrollBar(Qt::Horizontal), 1042);
  slider_->setSingleStep(1);
  slider_->setPageStep(10);
  grid->addWidget(slider_, 1, 0, 1, 6);

  for (int c = 1; c < scope::kScopeChannels; ++c) {
    const ChannelIds& ids = kIds[c];
    const scope::ScopeRgb rgb = scope::scopeChannelColour(c);
    Channel& ch = channels_[c];
    ch.button = named(new CToggleBitmapButton(QStringLiteral("CH%1").arg(c)), ids.button);
    ch.volts = named(new QSpinBox, ids.volts);
    ch.volts->setRange(0, scope::kVoltsIndexMax);
    // Set before the signal is connected, so the model does not see it; the renew at the end of
    // the constructor puts the model's own index here.
    ch.volts->setValue(9);
    ch.label = colouredLabel(ids.label, rgb, bold);
    ch.position = named(new QSpinBox, ids.position);
    ch.position->setRange(-scope::kPositionLimit, scope::kPositionLimit);
    ch.shown = colouredLabel(ids.shown, rgb, bold);
    ch.readout = colouredLabel(ids.readout, rgb, bold);
    reserveWidth(ch.readout, kWidestVolts);
    // The display takes row 0 and the slider row 1, so CH1 lands in row 2 and CH4 in row 5. The
    // layouts below use rows 6 and 7 as fixed numbers, which would have to move for a fifth
    // channel.
    const int row = 1 + c;
    grid->addWidget(ch.button, row, 0);
    grid->addWidget(ch.volts, row, 1);
    grid->addWidget(ch.label, row, 2);
    grid->addWidget(ch.position, row, 3);
    grid->addWidget(ch.shown, row, 4);
    grid->addWidget(ch.readout, row, 5);
    connect(ch.button, &QAbstractButton::clicked, this, [this, c] { channelToggled(c); });
    connect(ch.volts, &QSpinBox::valueChanged, this, [this, c](int v) {
      if (renewing_) return;
      // The value must be in the model before applyChannelState, whose renew writes the model's
      // index back into this box.
      model_.channel(c).voltsIndex = v;
      applyChannelState(c);
    });
    connect(ch.position, &QSpinBox::valueChanged, this, [this, c](int v) {
      if (renewing_) return;
      model_.channel(c).position = v;
      applyChannelState(c);
    });
    // The channel stays unusable until enableScopeChannel is called for it.
    ch.button->setEnabled(false);
    enableChannelControls(c, false);
  }

  auto* shared = new QHBoxLayout;
  timeIndex_ = named(new QSpinBox, 1027);
  timeIndex_->setRange(0, scope::kTimeIndexMax);
  timeLabel_ = named(new QLabel, 1010);
  timeLabel_->setFont(bold);
  scrollSpin_ = named(new QSpinBox, 1038);
  startText_ = named(new QLabel, 1040);
  endText_ = named(new QLabel, 1041);
  timeReadout_ = colouredLabel(1037, scope::kScopeCursorColour, bold);
  for (QLabel* text : {startText_, endText_, timeReadout_}) reserveWidth(text, kWidestTime);
  grid_ = named(new QCheckBox(QStringLiteral("Grid")), 1015);
  grid_->setChecked(true);
  cursor_ = named(new QCheckBox(QStringLiteral("Cursor")), 1047);
  auto* close = named(new QPushButton(QStringLiteral("Close")), 1);
  // Two rows, so that the window opens no wider than the 401-pixel display needs.
  for (QWidget* w :
       std::initializer_list<QWidget*>{timeIndex_, timeLabel_, scrollSpin_, startText_, endText_})
    shared->addWidget(w);
  shared->addStretch(1);
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(timeReadout_);
  buttons->addStretch(1);
  for (QWidget* w : std::initializer_list<QWidget*>{grid_, cursor_, close}) buttons->addWidget(w);
  // Adding the two inner layouts also hands their widgets over to the dialog.
  grid->addLayout(shared, 6, 0, 1, 6);
  grid->addLayout(buttons, 7, 0, 1, 6);

  connect(timeIndex_, &QSpinBox::valueChanged, this, [this](int v) {
    if (renewing_) return;
    model_.setTimeIndex(v);
    model_.recomputeTimeAxis();
    renew();
  });
  // The slider and the spin box move the same scroll position; renew carries a change of one over
  // to the other.
  connect(slider_, &QScrollBar::valueChanged, this, [this](int v) { scrollTo(v); });
  connect(scrollSpin_, &QSpinBox::valueChanged, this, [this](int v) { scrollTo(v); });
  // The Grid and Cursor handlers need no renewing_ check, because renew does not write to these
  // two boxes.
  connect(grid_, &QCheckBox::toggled, this, [this](bool on) {
    model_.grid = on;
    renew();
  });
  connect(cursor_, &QCheckBox::toggled, this, [this](bool on) {
    model_.cursor = on;
    renew();
  });
  connect(close, &QPushButton::clicked, this, &COscilloscopeDlg::accept);

  model_.recomputeScales();
  model_.recomputeTimeAxis();
  renew();
  // Taken after renew has filled the labels, so that the smallest size has room for their texts.
  setMinimumSize(sizeHint());
}

COscilloscopeDlg::~COscilloscopeDlg() = default;

void COscilloscopeDlg::channelToggled(int c) {
  model_.channel(c).pressed = channels_[c].button->isOn();
  applyChannelState(c);
}

// The button decides whether the channel is on: its state is copied to the model before the
// channel is recomputed. Callers must have set the button, and stored a new volts index or
// position in the model, beforehand.
void COscilloscopeDlg::applyChannelState(int c) {
  Channel& ch = channels_[c];
  const bool pressed = ch.button->isOn();
  model_.channel(c).pressed = pressed;
  enableChannelControls(c, pressed);
  model_.recomputeChannel(c);
  renew();
}

void COscilloscopeDlg::enableChannelControls(int c, bool on) {
  const Channel& ch = channels_[c];
  for (QWidget* w :
       std::initializer_list<QWidget*>{ch.volts, ch.label, ch.position, ch.shown, ch.readout})
    w->setEnabled(on);
}

void COscilloscopeDlg::scrollTo(int position) {
  if (renewing_) return;
  model_.setScrollPosition(position);
  renew();
}

void COscilloscopeDlg::renew() {
  // Setting a range or value below emits valueChanged. Without this flag the handlers would write
  // half-renewed values into the model and call renew again.
  renewing_ = true;
  for (int c = 1; c < scope::kScopeChannels; ++c) {
    Channel& ch = channels_[c];
    const scope::ScopeChannelState& state = model_.channel(c);
    ch.volts->setValue(state.voltsIndex);
    ch.position->setValue(state.position);
    ch.label->setText(QString::fromStdString(model_.voltsLabel(c)));
    ch.shown->setText(QString::number(state.position));
    ch.readout->setText(QString::fromStdString(model_.channelReadout(c)));
  }
  // Each range is set before its value, since a spin box or slider clamps a value to the range it
  // has at that moment.
  timeIndex_->setRange(0, model_.timeIndexMaximum());
  timeIndex_->setValue(model_.timeIndex());
  timeLabel_->setText(scope::kTimePerDivision[model_.timeIndex()].label);
  slider_->setRange(0, model_.scrollMaximum());
  scrollSpin_->setRange(0, model_.scrollMaximum());
  slider_->setValue(model_.scrollPosition());
  scrollSpin_->setValue(model_.scrollPosition());
  startText_->setText(QString::fromStdString(model_.startText()));
  endText_->setText(QString::fromStdString(model_.endText()));
  timeReadout_->setText(QString::fromStdString(model_.timeReadout()));
  renewing_ = false;
  display_.redraw();
  // This only queues a repaint; the Paint branch of eventFilter later copies the picture that
  // redraw has just made.
  area_->update();
}

// The button is switched off first because applyChannelState reads it. Channel 0, negative numbers
// and those from kScopeChannels up are ignored.
void COscilloscopeDlg::disableScopeChannel(int c) {
  if (c < 1 || c >= scope::kScopeChannels) return;
  channels_[c].button->setState(false);
  model_.clearChannel(c);
  applyChannelState(c);
  channels_[c].button->setEnabled(false);
}

void COscilloscopeDlg::enableScopeChannel(int c) {
  if (c < 1 || c >= scope::kScopeChannels) return;
  channels_[c].button->setEnabled(true);
  channels_[c].button->setState(true);
  applyChannelState(c);
}

// Does not redraw, so a simulation can add many samples cheaply; they show at the next
// refreshScope or other renew.
void COscilloscopeDlg::addScopeSample(int channel, double value) {
  model_.addScopeSample(channel, value);
}

void COscilloscopeDlg::clearScopeTraces() { model_.clearTraces(); }

// The scales and the time axis are brought up to date even while the window is hidden; only the
// costlier renew is left out, and showEvent makes up for it.
void COscilloscopeDlg::refreshScope() {
  model_.recomputeScales();
  model_.recomputeTimeAxis();
  if (isVisible()) renew();
}

// Turns seconds into the model's milliseconds: a step of 0.0000005 becomes 0.0005, at which 2000
// samples span 1 ms.
void COscilloscopeDlg::setScopeTimeStep(double step) { model_.setSampleStep(step * 1000.0); }

void COscilloscopeDlg::showRestored() {
  showNormal();
  raise();
}

// With an owner view the window stays visible after this call, until the owner hides it.
void COscilloscopeDlg::accept() {
  if (hasOwnerView_)
    emit closeRequested(1);
  else
    QDialog::hide();
}

// The close box ends up here as well: QDialog calls reject on a close event and ignores the close
// if the window is still visible afterwards, so with an owner view the window waits for the owner.
void COscilloscopeDlg::reject() {
  if (hasOwnerView_)
    emit closeRequested(2);
  else
    QDialog::hide();
}

void COscilloscopeDlg::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  refreshScope();
}

// Returning true ends the event here, while false lets the area handle it too. Objects other than
// the area go to QDialog.
bool COscilloscopeDlg::eventFilter(QObject* watched, QEvent* event) {
  if (watched != area_) return QDialog::eventFilter(watched, event);
  switch (event->type()) {
    case QEvent::Paint: {
      QPainter painter(area_);
      painter.drawImage(0, 0, display_.image());
      return true;
    }
    case QEvent::Resize:
      // The new size must reach the model before the scales and the time axis are recomputed from
      // it.
      model_.setDisplaySize(area_->width(), area_->height());
      model_.recomputeScales();
      model_.recomputeTimeAxis();
      renew();
      return false;
    case QEvent::MouseButtonPress:
    case QEvent::MouseMove:
    case QEvent::MouseButtonRelease:
      mouseOnDisplay(event);
      return true;
    default:
      return false;
  }
}

// A left press either grabs a trace or places the cursor; later moves with the button held
// continue whichever was begun, and moves without it only choose the pointer shape.
void COscilloscopeDlg::mouseOnDisplay(QEvent* event) {
  auto* mouse = static_cast<QMouseEvent*>(event);
  const QPoint at = mouse->position().toPoint();
  if (event->type() == QEvent::MouseButtonPress && mouse->button() == Qt::LeftButton) {
    grabbed_ = display_.channelAt(at.x(), at.y());
    if (grabbed_) {
      // A trace wins over the cursor: the user pressed on what they see.
      grabY_ = at.y();
      grabPosition_ = model_.channel(grabbed_).position;
      area_->setCursor(Qt::ClosedHandCursor);
    } else if (model_.cursor) {
      // Qt keeps sending moves to the area while the button is held, even from outside it, so the
      // column is clamped: at 401 pixels wide, -5 gives 0 and 450 gives 400.
      model_.cursorColumn = std::clamp(at.x(), 0, model_.displayWidth() - 1);
      renew();
    }
    return;
  }
  if (event->type() == QEvent::MouseButtonRelease) {
    grabbed_ = 0;
    return;
  }
  if (grabbed_ && (mouse->buttons() & Qt::LeftButton)) {
    // Measured from the point of the press, not from the last move, so that the cut-off fractions
    // do not add up. Y grows downwards, hence the order of the subtraction. With a unit of 11.4
    // pixels, 30 pixels up is 2.63, cut to 2, and a trace grabbed at position 3 goes to 5.
    const int step = static_cast<int>(std::trunc((grabY_ - at.y()) / model_.positionUnit()));
    model_.channel(grabbed_).position =
        std::clamp(grabPosition_ + step, -scope::kPositionLimit, scope::kPositionLimit);
    model_.recomputeChannel(grabbed_);
    renew();
    return;
  }
  if (model_.cursor && (mouse->buttons() & Qt::LeftButton)) {
    model_.cursorColumn = std::clamp(at.x(), 0, model_.displayWidth() - 1);
    renew();
    return;
  }
  // Reached when nothing is being dragged; it also replaces the closed hand after a trace has been
  // let go.
  area_->setCursor(display_.channelAt(at.x(), at.y()) ? Qt::PointingHandCursor : Qt::ArrowCursor);
}

}  // namespace quor
