#pragma once
// A run's input sifting for the length of a scope: begun when made, ended on every way out, an
// exception included, so that the program never stays deaf to the user after a run.

#include "quor/chip/ports/ChipUi.h"

namespace quor {

class RunInputGuard {
 public:
  explicit RunInputGuard(ChipUi& ui) : ui_(ui) { ui_.beginRunInput(); }
  ~RunInputGuard() { ui_.endRunInput(); }
  RunInputGuard(const RunInputGuard&) = delete;
  RunInputGuard& operator=(const RunInputGuard&) = delete;

 private:
  ChipUi& ui_;
};

}  // namespace quor
