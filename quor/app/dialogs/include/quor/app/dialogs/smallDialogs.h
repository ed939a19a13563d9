#pragma once
// The designer's small dialogs: each is built, run modally and read by its opener.

#include <QDialog>
#include <string>
#include <vector>

#include "platform/messages.h"
#include "quor/chip/ports/SetupSimulationForm.h"
#include "quor/chip/ports/cellUsage.h"

class QBoxLayout;
class QHBoxLayout;
class QCheckBox;
class QPushButton;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;

namespace quor {

class RadioGroup;

platform::MessageOwner dialogOwner(const QWidget* dialog);
// A push button named by its control id, added to the row; Enter goes to the default button only.
QPushButton* addDialogButton(QWidget* dialog, QBoxLayout* row, int id, const QString& text);
// The row of OK (1, the default), Cancel (2) when asked for, and a Help button with its topic.
QHBoxLayout* okCancel(QDialog* dialog, bool cancel, int helpId = 0, int topic = 0,
                      const QString& helpText = QStringLiteral("Help"));

// The items a design file failed to restore; "\r\n" breaks lines.
class CLoadErrorsDlg : public QDialog {
  Q_OBJECT
 public:
  explicit CLoadErrorsDlg(const std::string& text, QWidget* parent = nullptr);
  QPlainTextEdit* textField() const { return text_; }

 private:
  QPlainTextEdit* text_;
};

class CSoundDlg : public QDialog {
  Q_OBJECT
 public:
  explicit CSoundDlg(int soundOn, QWidget* parent = nullptr);
  int soundOn() const;

 private:
  QCheckBox* check_;
};

// The chip model of a new design; only the first can be chosen, a preset still shows.
class CNewDeviceDlg : public QDialog {
  Q_OBJECT
 public:
  explicit CNewDeviceDlg(int index, QWidget* parent = nullptr);
  int index() const;

 private:
  RadioGroup* group_;
};

class CSerialPortDlg : public QDialog {
  Q_OBJECT
 public:
  explicit CSerialPortDlg(int index, QWidget* parent = nullptr);
  int index() const;

 private:
  RadioGroup* group_;
};

class CSetupSimulationDlg : public QDialog {
  Q_OBJECT
 public:
  explicit CSetupSimulationDlg(const SetupSimulationValues& values, QWidget* parent = nullptr);
  const SetupSimulationValues& values() const { return form_.values(); }
  void apply();
  void accept() override;

 private:
  void readControls();
  void writeControls();

  SetupSimulationForm form_;
  QLineEdit* start_;
  QLineEdit* end_;
  QLineEdit* step_;
  QLineEdit* count_;
  QCheckBox* equations_;
};

class CCellUsageDlg : public QDialog {
  Q_OBJECT
 public:
  explicit CCellUsageDlg(const std::vector<std::string>& items, QWidget* parent = nullptr);
};

}  // namespace quor
