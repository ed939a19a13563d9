#pragma once
// The Text Display port as the dialog, modal on the window the owner stands for.

#include "quor/sim/TextDisplayPort.h"

namespace quor {

class QtTextDisplayPort : public TextDisplayPort {
 public:
  int showTextDisplay(platform::MessageOwner owner, const std::string& text) override;
};

}  // namespace quor
