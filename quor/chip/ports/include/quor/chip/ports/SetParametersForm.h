#pragma once
// The rules of Set IPmodule Parameters: eight rows of description, value, limits and realised
// value, the clock, and the trial calculation that Apply, OK, a clock change and the first
// showing run. Every calculation puts the instance's own values and clock back; closing other
// than with OK also puts back what the calculations wrote, so a design never keeps codes for
// values it does not hold.

#include <array>
#include <string>

#include "platform/messages.h"
#include "quor/chip/ports/ChipUi.h"
#include "quor/chip/ports/ParameterModule.h"

namespace quor {

class SetParametersForm {
 public:
  static constexpr int Rows = 8;

  struct Row {
    std::string description;
    std::string value;
    std::string limits;
    std::string realised;
    bool shown = false;          // description, value and limits
    bool realisedShown = false;  // realised value and limits after a calculation
  };

  SetParametersForm(ParameterModule& module, bool showCapValues);

  // Fills the rows and the clock and calculates without the limits warning.
  void init();
  // Apply, OK and the calculation posted after the first showing: warns of values outside their
  // limits, each named.
  void calculate(platform::MessageOwner owner);
  // A clock chosen: shows its frequency, then calculates.
  void changeClock(int clock, platform::MessageOwner owner);
  // OK: the final calculation; the caller commits the result.
  SetParametersResult accept(platform::MessageOwner owner);
  // Any other close: the instance as it was before the dialog.
  void cancel();

  std::array<Row, Rows>& rows() { return rows_; }
  const std::string& title() const { return title_; }
  int clock() const { return clock_; }
  const std::string& clockText() const { return clockText_; }
  const std::string& resultText() const { return resultText_; }
  bool clockNoteShown() const { return clockNote_; }
  // Row 0 reads "None" and shows only its description.
  bool noneRow() const { return none_; }

 private:
  ParameterModule& module_;
  bool showCapValues_;
  std::array<Row, Rows> rows_;
  std::string title_;
  int clock_ = 0;
  std::string clockText_;
  std::string resultText_;
  bool clockNote_ = false;
  bool none_ = false;
  bool initialised_ = false;
  bool firstCalculation_ = true;
  bool saved_ = false;
};

}  // namespace quor
