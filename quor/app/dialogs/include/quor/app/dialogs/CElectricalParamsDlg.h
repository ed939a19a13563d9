/*
 * Keeps the edited values in form_ and uses the widgets as a view of it. The constructor loads the
 * record into the form, and an opener reads values() once the dialog has been accepted.
 */
#pragma once
// Set Electrical Parameters on a copy of the chip settings.

#include <QDialog>
#include <array>

#include "quor/chip/ports/ElectricalParamsForm.h"

class QCheckBox;
class QLabel;
class QLineEdit;

namespace quor {

class RadioGroup;
class UpDownControl;

class CElectricalParamsDlg : public QDialog {
  Q_OBJECT

 public:
  explicit CElectricalParamsDlg(const ChipSettingsRecord& record, QWidget* parent = nullptr);

  void accept() override;
  ElectricalParamsResult values() const { return form_.result(); }
  const ElectricalParamsForm& form() const { return form_; }

 private:
  // Copies the form's state into the widgets, never the other way.
  void writeControls();

  ElectricalParamsForm form_;
  RadioGroup* outclk_;
  QCheckBox* vref_;
  QCheckBox* vmr_;
  UpDownControl* voltage_;
  QLineEdit* voltageText_;
  QLineEdit* masterClock_;
  std::array<QLineEdit*, 4> dividers_{};
  std::array<UpDownControl*, 4> codes_{};
  std::array<QLabel*, 4> clocks_{};
};

}  // namespace quor
