#pragma once
// A placed IPmodule instance.

#include "quor/model/placed/PlacedObject.h"

namespace quor {

class Circuit : public PlacedObject {};

}  // namespace quor
