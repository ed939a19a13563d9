#pragma once
// Up and down arrows over a hidden value. The range may run either way: with low 31 and high 0
// the up arrow lowers the value, as the clock divider codes want.

#include <QWidget>

class QLineEdit;
class QToolButton;

namespace quor {

class UpDownControl : public QWidget {
  Q_OBJECT

 public:
  // `valueId` names the hidden value's edit (its objectName), the control itself takes its own.
  UpDownControl(int low, int high, const QString& valueId, QWidget* parent = nullptr);

  int value() const { return value_; }
  // Sets the value (kept in the range) without a valueChanged.
  void setValue(int value);
  void stepUp();
  void stepDown();
  QLineEdit* valueEdit() const { return edit_; }

 signals:
  void valueChanged(int value);

 private:
  void change(int value);

  int low_;
  int high_;
  int value_;
  QLineEdit* edit_;
};

}  // namespace quor
