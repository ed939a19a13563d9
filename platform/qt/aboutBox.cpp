#include "platform/qt/aboutBox.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>
#include <QVBoxLayout>

namespace platform::qt {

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
  layout->setSizeConstraint(QLayout::SetFixedSize);
}

}  // namespace platform::qt
