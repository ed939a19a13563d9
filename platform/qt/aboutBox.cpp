#include "platform/qt/aboutBox.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QFont>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>
#include <QVBoxLayout>
#include <algorithm>

namespace platform::qt {
namespace {

constexpr int MinimumWidth = 300;
// The title bar's icon and its three buttons, in pixels.
constexpr int CaptionRoom = 160;

}  // namespace

void layOutAboutBox(QDialog& dialog, const QPixmap& icon, const QString& name,
                    const QString& version) {
  auto* iconLabel = new QLabel(&dialog);
  iconLabel->setPixmap(icon);
  auto* texts = new QVBoxLayout;
  texts->addWidget(new QLabel(name, &dialog));
  texts->addWidget(new QLabel(version, &dialog));
  auto* top = new QHBoxLayout;
  top->addWidget(iconLabel, 0, Qt::AlignTop);
  top->addLayout(texts, 1);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, &dialog);
  QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
  auto* layout = new QVBoxLayout(&dialog);
  layout->addLayout(top);
  layout->addWidget(buttons);
  // The box is never narrower than its caption with room for the title bar's icon and buttons:
  // the window manager cuts a caption off where the box ends.
  QFont captionFont = dialog.font();
  captionFont.setBold(true);
  const int captionWidth = QFontMetrics(captionFont).horizontalAdvance(dialog.windowTitle());
  layout->addStrut(std::max(MinimumWidth, captionWidth + CaptionRoom));
  layout->setSizeConstraint(QLayout::SetFixedSize);
}

}  // namespace platform::qt
