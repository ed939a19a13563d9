#pragma once
// Set IPmodule Parameters for one placed IPmodule: up to eight parameters, the clock, a preview
// of the calculation; OK hands the values to the chip model, any other close leaves the instance
// as it was.

#include <QDialog>
#include <array>
#include <string>

#include "quor/chip/ports/CircuitParameterModule.h"
#include "quor/chip/ports/SetParametersForm.h"

class QLabel;
class QLineEdit;
class QSpinBox;

namespace quor {

class DesktopViewer;

class CSetParametersDlg : public QDialog {
  Q_OBJECT

 public:
  CSetParametersDlg(const std::string& startDirectory, Circuit& circuit, bool showCapValues,
                    DesktopViewer& viewer, QWidget* parent = nullptr);

  const SetParametersResult& values() const { return result_; }
  void apply();
  void accept() override;
  void reject() override;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void readControls();
  void writeControls();

  std::string startDirectory_;
  Circuit& circuit_;
  CircuitParameterModule module_;
  SetParametersForm form_;
  DesktopViewer& viewer_;
  SetParametersResult result_;
  bool shown_ = false;
  QLabel* title_;
  std::array<QLabel*, SetParametersForm::Rows> descriptions_{};
  std::array<QLineEdit*, SetParametersForm::Rows> values_{};
  std::array<QLabel*, SetParametersForm::Rows> limits_{};
  std::array<QLabel*, SetParametersForm::Rows> realised_{};
  QSpinBox* clock_;
  QLineEdit* clockText_;
  QLabel* resultText_;
  QLabel* clockNote_;
};

}  // namespace quor
