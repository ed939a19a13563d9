#include "quor/app/dialogs/RadioGroup.h"

#include <QBoxLayout>
#include <QRadioButton>

namespace quor {

RadioGroup::RadioGroup(const QStringList& texts, QWidget* parent, QBoxLayout* layout)
    : QButtonGroup(parent) {
  for (int i = 0; i < texts.size(); ++i) {
    auto* radio = new QRadioButton(texts[i], parent);
    radio->setObjectName(QString::number(1058 + i));
    addButton(radio, i);
    layout->addWidget(radio);
  }
}

void RadioGroup::setIndex(int index) {
  // An exclusive group keeps one button checked; none is only reachable with it lifted.
  setExclusive(false);
  for (QAbstractButton* b : buttons()) b->setChecked(id(b) == index);
  setExclusive(true);
}

int RadioGroup::index() const { return checkedId(); }

QRadioButton* RadioGroup::radio(int index) const {
  return static_cast<QRadioButton*>(button(index));
}

}  // namespace quor
