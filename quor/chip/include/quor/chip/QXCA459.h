#pragma once
// The chip model QXCA459.

#include "quor/chip/TwinChipModel.h"

namespace quor {

class QXCA459 : public TwinChipModel {
 public:
  explicit QXCA459(ChipUi& ui) : TwinChipModel(ui, ChipVariant::model459()) {}
};

}  // namespace quor
