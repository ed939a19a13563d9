/*
 * Shows simulation text in a read-only window and lets the user go on by STEP or RUN. The run flag
 * starts from textDisplayRunFlagAtOpening and is shown in an editable field. STEP derives the new
 * flag from that field, RUN takes a fixed rule instead, and both then close the dialog as
 * accepted.
 */
#include "quor/app/dialogs/CTextDisplayDlg.h"

#include <QFontDatabase>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "quor/sim/textDisplayRules.h"

namespace quor {

CTextDisplayDlg::CTextDisplayDlg(const std::string& text, QWidget* parent)
    : QDialog(parent), runFlag_(textDisplayRunFlagAtOpening()) {
  setWindowTitle(QStringLiteral("Text Display"));
  setModal(true);
  text_ = new QPlainTextEdit(this);
  text_->setObjectName(QStringLiteral("1003"));
  text_->setReadOnly(true);
  text_->setLineWrapMode(QPlainTextEdit::NoWrap);
  text_->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
  // The field holds CR LF line ends; the widget wants one break between lines.
  QString shown = QString::fromStdString(textDisplayText(text));
  shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  // One final break is dropped so that no empty line follows the text: "A\nB\n" becomes "A\nB". A
  // second break at the end would stay, as a blank line.
  if (shown.endsWith(QLatin1Char('\n'))) shown.chop(1);
  text_->setPlainText(shown);
  runField_ = new QLineEdit(QString::number(runFlag_), this);
  runField_->setObjectName(QStringLiteral("1006"));
  auto* step = new QPushButton(QStringLiteral("STEP"), this);
  step->setObjectName(QStringLiteral("1"));
  step->setDefault(true);
  auto* runButton = new QPushButton(QStringLiteral("RUN"), this);
  runButton->setObjectName(QStringLiteral("1095"));
  connect(step, &QPushButton::clicked, this, &CTextDisplayDlg::step);
  connect(runButton, &QPushButton::clicked, this, &CTextDisplayDlg::run);
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(runField_);
  buttons->addStretch(1);
  buttons->addWidget(step);
  buttons->addWidget(runButton);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(text_, 1);
  layout->addLayout(buttons);
  resize(640, 480);
}

void CTextDisplayDlg::step() {
  // The flag is set before accept, so it is ready when exec returns. The field's text goes to the
  // rule unparsed, which leaves unusual input for the rule to judge.
  runFlag_ = textDisplayRunFlagAfterStep(runField_->text().toStdString());
  accept();
}

void CTextDisplayDlg::run() {
  // Whatever was typed in the field is ignored and replaced by the new flag.
  runFlag_ = textDisplayRunFlagAfterRun();
  runField_->setText(QString::number(runFlag_));
  accept();
}

}  // namespace quor
