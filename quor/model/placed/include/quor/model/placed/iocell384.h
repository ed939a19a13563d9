#pragma once

#include <string>

#include "quor/model/placed/ConnectorIOCell.h"

namespace quor {

// The second chip model's I/O cell. Its name also labels the three items.
class iocell384 : public ConnectorIOCell {
 public:
  iocell384(CCanvas& canvas, int orientation) : ConnectorIOCell(canvas, orientation) {}
  void setName(const std::string& text);
};

}  // namespace quor
