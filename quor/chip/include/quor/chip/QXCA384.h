#pragma once
// The chip model QXCA384.

#include "quor/chip/TwinChipModel.h"

namespace quor {

class QXCA384 : public TwinChipModel {
 public:
  explicit QXCA384(ChipUi& ui) : TwinChipModel(ui, ChipVariant::model384()) {}
};

}  // namespace quor
