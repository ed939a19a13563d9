#pragma once
// The filter designer's document holds no filter: the form view keeps all of it. The document
// gives the window its title and keeps the modified flag that the save prompt asks about.

#include <QObject>
#include <string>

#include "sievra/form/fileCommands.h"

namespace sievra {

class CKW20Doc : public QObject, public DocumentPort {
  Q_OBJECT

 public:
  explicit CKW20Doc(QObject* parent = nullptr);

  std::string title() const override { return title_; }
  void setTitle(const std::string& title) override;
  bool isModified() const override { return modified_; }
  void setModified(bool modified) override;

 signals:
  // The title or the modified flag changed.
  void changed();

 private:
  std::string title_ = UntitledTitle;
  bool modified_ = false;
};

}  // namespace sievra
