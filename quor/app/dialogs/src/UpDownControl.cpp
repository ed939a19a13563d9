/*
 * Steps an integer between two bounds with a pair of arrow buttons and keeps its text in a hidden
 * line edit. Button clicks go through change, which emits valueChanged, while setValue called
 * directly emits nothing.
 */
#include "quor/app/dialogs/UpDownControl.h"

#include <QLineEdit>
#include <QSignalBlocker>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

namespace quor {

UpDownControl::UpDownControl(int low, int high, const QString& valueId, QWidget* parent)
    : QWidget(parent), low_(low), high_(high), value_(low) {
  edit_ = new QLineEdit(this);
  edit_->setObjectName(valueId);
  edit_->hide();
  auto* up = new QToolButton(this);
  up->setArrowType(Qt::UpArrow);
  up->setObjectName(QStringLiteral("up"));
  auto* down = new QToolButton(this);
  down->setArrowType(Qt::DownArrow);
  down->setObjectName(QStringLiteral("down"));
  up->setAutoRepeat(true);
  down->setAutoRepeat(true);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addWidget(up);
  layout->addWidget(down);
  connect(up, &QToolButton::clicked, this, &UpDownControl::stepUp);
  connect(down, &QToolButton::clicked, this, &UpDownControl::stepDown);
  setValue(low);
}

void UpDownControl::setValue(int value) {
  // The bounds may be given in reverse, and std::clamp needs them in ascending order.
  value_ = std::clamp(value, std::min(low_, high_), std::max(low_, high_));
  const QSignalBlocker blocker(edit_);
  edit_->setText(QString::number(value_));
}

// Up always moves towards high_. With low 10 and high 0, a value of 10 steps up to 9.
void UpDownControl::stepUp() { change(value_ + (high_ >= low_ ? 1 : -1)); }
void UpDownControl::stepDown() { change(value_ - (high_ >= low_ ? 1 : -1)); }

void UpDownControl::change(int value) {
  const int before = value_;
  setValue(value);
  // At a bound the clamped value stays the same, so holding the button there sends no signals.
  if (value_ != before) emit valueChanged(value_);
}

}  // namespace quor
