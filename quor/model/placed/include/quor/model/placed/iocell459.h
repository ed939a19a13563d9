#pragma once

#include <string>

#include "quor/model/placed/ConnectorIOCell.h"

namespace quor {

// The third chip model's I/O cell.
class iocell459 : public ConnectorIOCell {
 public:
  iocell459(CCanvas& canvas, int orientation) : ConnectorIOCell(canvas, orientation) {
    setItemsInRow();
  }
  void setName(const std::string& text) { copyName(text); }
};

}  // namespace quor
