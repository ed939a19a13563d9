/*
 * Each setter returns early on an unchanged value, so changed() is emitted only for a real change.
 */
#include "sievra/app/CKW20Doc.h"

namespace sievra {

CKW20Doc::CKW20Doc(QObject* parent) : QObject(parent) {}

void CKW20Doc::setTitle(const std::string& title) {
  if (title == title_) return;
  title_ = title;
  emit changed();
}

void CKW20Doc::setModified(bool modified) {
  if (modified == modified_) return;
  modified_ = modified;
  emit changed();
}

}  // namespace sievra
