#pragma once
// S-Record Start Address: the hexadecimal address the first S-record line starts at. OK takes the
// address only when the whole image still fits below the address width's limit; otherwise it
// beeps and the dialog stays open. Esc closes it without taking the text.

#include <QDialog>
#include <string>

class QLineEdit;
class QPushButton;

namespace quor {

class CSRecordAddressDlg : public QDialog {
  Q_OBJECT

 public:
  explicit CSRecordAddressDlg(QWidget* parent = nullptr);

  // 2 for S1 records, 3 for S2.
  void setAddressWidth(int width) { width_ = width; }
  void setAddress(const std::string& text);
  // The address text as OK took it ("0" until then).
  const std::string& address() const { return address_; }
  QLineEdit* addressField() const { return edit_; }
  QPushButton* okButton() const { return ok_; }

  void accept() override;

  // Runs the dialog modally over the active window: the text taken on OK, "0" after Esc.
  static std::string ask(int width);

 private:
  QLineEdit* edit_;
  QPushButton* ok_;
  std::string address_ = "0";
  int width_ = 2;
};

}  // namespace quor
