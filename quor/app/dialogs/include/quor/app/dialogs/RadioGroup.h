#pragma once
// A radio group bound to an index, its first button 1058: -1 checks none, as does a group
// nobody chose in.

#include <QButtonGroup>
#include <QStringList>

class QBoxLayout;
class QRadioButton;

namespace quor {

class RadioGroup : public QButtonGroup {
 public:
  RadioGroup(const QStringList& texts, QWidget* parent, QBoxLayout* layout);

  void setIndex(int index);
  int index() const;
  QRadioButton* radio(int index) const;
};

}  // namespace quor
