#pragma once
// The Signal Generator Control dialog: six wave buttons, the fields of the chosen wave, a waveform
// file for the arbitrary wave, Done and Cancel. It edits its generator in place: a field that
// loses focus with a value in range is taken at once, as are the wave and the file.

#include <QDialog>
#include <array>

#include "quor/sim/SignalGenerator.h"

class QLabel;
class QLineEdit;
class QPushButton;

namespace quor {

class CToggleBitmapButton;

class CSignalGeneratorDlg : public QDialog {
  Q_OBJECT

 public:
  explicit CSignalGeneratorDlg(SignalGenerator& generator, QWidget* parent = nullptr);
  ~CSignalGeneratorDlg() override;

 public slots:
  // Done: every field is read; one that is no number or out of its range keeps the dialog open.
  void accept() override;
  // Cancel, Esc and the close box: asks first; Yes leaves the generator without a wave.
  void reject() override;

 private:
  // A field with its caption and unit (Browse for the file), which show and hide with it.
  struct Row {
    QLabel* caption = nullptr;
    QLineEdit* edit = nullptr;
    QWidget* unit = nullptr;
    void setShown(bool shown) const;
  };

  void waveClicked(int kind);
  // Presses the button of the kind and releases the others (none for no kind).
  void pressWaveButton(int kind);
  // Shows the fields of the current wave and enables Done.
  void applyFieldRules();
  void fieldLeft(SignalGenerator::Field field);
  void browse();
  // Puts a value back into its field with the whole text selected and the focus on it.
  void restoreField(QLineEdit* edit, double value);
  QLineEdit* editOf(SignalGenerator::Field field) const;
  void writeFields();

  SignalGenerator& generator_;
  // By wave kind (SignalGenerator::Kind, Arbitrary to Triangle).
  std::array<CToggleBitmapButton*, 6> waves_{};
  Row amplitude_, frequency_, offset_, dutyCycle_, impulseTime_, phase_, file_;
  QPushButton* browse_ = nullptr;
  QPushButton* done_ = nullptr;
};

}  // namespace quor
