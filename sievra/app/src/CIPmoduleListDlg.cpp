#include "sievra/app/CIPmoduleListDlg.h"

#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "sievra/app/fixedPitchFont.h"

namespace sievra {
namespace {

// The table's edit keeps the id it has always had in this dialog.
constexpr int TableEditId = 1021;
constexpr int TabColumns = 8;
// Wide enough for the widest table, tall enough for a few rows and the warnings.
constexpr int VisibleColumns = 72;
constexpr int VisibleLines = 14;

}  // namespace

CIPmoduleListDlg::CIPmoduleListDlg(QWidget* parent) : QDialog(parent) {
  setWindowTitle(QStringLiteral("Halvex IPmodules Required for this Filter"));
  setSizeGripEnabled(true);

  table_ = new QPlainTextEdit(this);
  table_->setObjectName(QString::number(TableEditId));
  table_->setReadOnly(true);
  table_->setLineWrapMode(QPlainTextEdit::NoWrap);
  table_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  // The columns are tabs: they line up only in a fixed-pitch face with tabs of eight characters.
  QFont fixed = fixedPitchFont();
  table_->setFont(fixed);
  QFontMetricsF metrics(fixed);
  table_->setTabStopDistance(TabColumns * metrics.horizontalAdvance(QLatin1Char(' ')));
  table_->setMinimumSize(qRound(VisibleColumns * metrics.horizontalAdvance(QLatin1Char(' '))),
                         qRound(VisibleLines * metrics.lineSpacing()));

  print_ = new QPushButton(QStringLiteral("Print Modules"), this);
  close_ = new QPushButton(QStringLiteral("Close Window"), this);
  print_->setAutoDefault(false);
  close_->setDefault(true);
  connect(print_, &QPushButton::clicked, this, &QDialog::accept);
  connect(close_, &QPushButton::clicked, this, &QDialog::reject);

  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  buttons->addWidget(print_);
  buttons->addWidget(close_);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(table_, 1);
  layout->addLayout(buttons);
  close_->setFocus();
}

void CIPmoduleListDlg::setTable(const std::string& table) {
  QString text = QString::fromStdString(table);
  text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  table_->setPlainText(text);
}

}  // namespace sievra
