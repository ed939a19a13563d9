/*
 * Copies the name in first, then labels the items with the stored copy.
 */
#include "quor/model/placed/iocell384.h"

namespace quor {

void iocell384::setName(const std::string& text) {
  copyName(text);
  for (DrawItem& item : items_) item.setLabel(getName());
}

}  // namespace quor
