#pragma once
// The chip model QXCA384: the twins' model with the QXCA384's variant.

#include <memory>

#include "quor/chip/TwinChipModel.h"

namespace quor {

inline std::unique_ptr<TwinChipModel> newQXCA384(ChipUi& ui) {
  return std::make_unique<TwinChipModel>(ui, ChipVariant::model384());
}

}  // namespace quor
