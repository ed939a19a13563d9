#pragma once
// The chip model QXCA459: the twins' model with the QXCA459's variant.

#include <memory>

#include "quor/chip/TwinChipModel.h"

namespace quor {

inline std::unique_ptr<TwinChipModel> newQXCA459(ChipUi& ui) {
  return std::make_unique<TwinChipModel>(ui, ChipVariant::model459());
}

}  // namespace quor
