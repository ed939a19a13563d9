/*
 * Asks in a modal box for the hexadecimal start address of an S-record file and hands it back as
 * text. The static ask builds the dialog, sets the address width and then the text "0", runs it
 * and returns the stored text. OK goes through accept, which closes the box only when
 * parseSRecordAddress takes the text for that width.
 */
#include "quor/app/dialogs/CSRecordAddressDlg.h"

#include <QApplication>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/sound.h"
#include "quor/chip/configFiles.h"

namespace quor {

CSRecordAddressDlg::CSRecordAddressDlg(QWidget* parent) : QDialog(parent) {
  setWindowTitle(QStringLiteral("S-Record Start Address"));
  setModal(true);
  auto* layout = new QVBoxLayout(this);
  auto* row = new QGridLayout;
  row->addWidget(new QLabel(QStringLiteral("Start Address:  "), this), 0, 0);
  edit_ = new QLineEdit(QStringLiteral("0"), this);
  // Six characters hold the longest address named below, FFFC95.
  edit_->setMaxLength(6);
  row->addWidget(edit_, 0, 1);
  row->addWidget(new QLabel(QStringLiteral("(Hexadecimal)"), this), 0, 2);
  layout->addLayout(row);
  for (const char* text : {"(This value is normally zero for Serial PROMs)",
                           "For S1 records, the maximum address is FC95",
                           "For S2 records, the maximum address is FFFC95"}) {
    layout->addWidget(new QLabel(QString::fromLatin1(text), this));
  }
  ok_ = new QPushButton(QStringLiteral("OK"), this);
  ok_->setDefault(true);
  layout->addWidget(ok_, 0, Qt::AlignRight);
  connect(ok_, &QPushButton::clicked, this, &CSRecordAddressDlg::accept);
}

void CSRecordAddressDlg::setAddress(const std::string& text) {
  address_ = text;
  edit_->setText(QString::fromStdString(text));
}

// The typed text is stored before it is parsed. A rejected text beeps and leaves the box open for
// another try; the parsed number is used only for this check, since callers get the text.
void CSRecordAddressDlg::accept() {
  address_ = edit_->text().toStdString();
  std::uint32_t value = 0;
  if (!parseSRecordAddress(address_, width_, value)) {
    platform::soundPlayer().beep();
    return;
  }
  QDialog::accept();
}

std::string CSRecordAddressDlg::ask(int width) {
  CSRecordAddressDlg dialog(QApplication::activeWindow());
  dialog.setAddressWidth(width);
  dialog.setAddress("0");
  // Esc leaves the address text as it was set.
  dialog.exec();
  return dialog.address();
}

}  // namespace quor
