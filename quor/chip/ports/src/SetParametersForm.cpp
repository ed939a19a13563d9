/*
 * Runs trial calculations of a module with the values typed in a form, while the module keeps its
 * own. init copies parameters and clock into the form; calculate lends the rows and the chosen
 * clock to the module, runs its functions, collects realised values and limits, then takes the
 * loan back. accept hands the typed texts to the caller, who has to write them. Until init has
 * run, calculate and changeClock do nothing.
 */
#include "quor/chip/ports/SetParametersForm.h"

#include <algorithm>
#include <vector>

#include "platform/numbers.h"

namespace quor {

namespace {

bool isTemperature(const std::string& description) {
  return description.compare(0, 11, "Temperature") == 0;
}

}  // namespace

SetParametersForm::SetParametersForm(ParameterModule& module, bool showCapValues)
    : module_(module), showCapValues_(showCapValues) {}

void SetParametersForm::init() {
  title_ = module_.instanceName() + ":  " + module_.moduleName();
  const int n = module_.paramCount();
  const int shown = std::min(n, Rows);
  for (int k = 0; k < shown; ++k) {
    Row& row = rows_[k];
    row.description = module_.paramDescription(k);
    if (!row.description.empty() && row.description.back() == '*') clockNote_ = true;
    row.value = module_.paramValue(k);
    row.limits = module_.paramLimitA(k);
    row.shown = !isTemperature(row.description);
  }
  // A lone temperature parameter counts as none. Its value stays in row 0 though hidden, so
  // calculate and accept still pass it on.
  if (n == 0 || (n == 1 && isTemperature(rows_[0].description))) {
    none_ = true;
    rows_[0].description = "None";
    rows_[0].shown = false;
  }
  clock_ = module_.cellClock();
  initialised_ = true;
  calculate(platform::MessageOwner::none());
}

void SetParametersForm::calculate(platform::MessageOwner owner) {
  if (!initialised_) return;
  // Saved once, before the first calculation, so that cancel goes back past every trial and not
  // just the last one.
  if (!saved_) {
    module_.saveState();
    saved_ = true;
  }
  const int firstCellClock = module_.cellClock();
  module_.setCellClock(clock_);
  clockText_ = platform::formatNumber("%1.3f", module_.clockFrequency(clock_));
  const int n = module_.paramCount();
  // Every value of the instance is kept, however many it has.
  std::vector<std::string> kept;
  for (int k = 0; k < n; ++k) kept.push_back(module_.paramValue(k));
  // Only the first 8 parameters have rows; with 10, parameters 8 and 9 take part with their own
  // values.
  for (int k = 0; k < std::min(n, Rows); ++k) module_.setParamValue(k, rows_[k].value);

  resultText_ = module_.doFunctions(showCapValues_);
  const auto realisedShown = [&](int j) {
    // Row 0 needs its own test, as its description may now read "None" and no longer begin with
    // "Temperature".
    return !isTemperature(rows_[j].description) && !(j == 0 && none_);
  };
  for (int j = 0; j < std::min(Rows, module_.resultCount()); ++j) {
    rows_[j].realised = module_.resultText(j);
    rows_[j].realisedShown = realisedShown(j);
  }
  for (int j = 0; j < std::min(Rows, module_.paramLimitCount()); ++j) {
    rows_[j].limits = module_.paramLimitA(j);
    rows_[j].realisedShown = rows_[j].realisedShown || realisedShown(j);
  }

  std::string warning;
  for (int j = 0; j < n; ++j) {
    // A nonzero result value marks parameter j as outside its limits; several such parameters
    // share one box.
    if (module_.resultValue(j) == 0) continue;
    warning +=
        "You have selected a parameter value \nwhich is outside the 'Limits' for "
        "parameter:  \n\n" +
        module_.paramDescription(j) +
        "\n\nPlease either provide a value between the designated 'Limits'\n"
        "or press the 'Display IPmodule Documentation' button\n"
        "at the bottom of the 'Set IPmodule Parameters' window\n"
        "for more information.";
  }
  if (!firstCalculation_ && !warning.empty()) {
    platform::showMessage(owner, "Important Information", warning, platform::MessageIcon::Warning,
                          platform::MessageButtons::Ok, true);
  }
  firstCalculation_ = false;

  // Put back only now, because doFunctions has to see the trial values and clock.
  for (int k = 0; k < n; ++k) module_.setParamValue(k, kept[k]);
  module_.setCellClock(firstCellClock);
}

void SetParametersForm::changeClock(int clock, platform::MessageOwner owner) {
  if (!initialised_) return;
  clock_ = std::clamp(clock, 0, 3);
  const int firstCellClock = module_.cellClock();
  module_.setCellClock(clock_);
  clockText_ = platform::formatNumber("%1.3f", module_.clockFrequency(clock_));
  module_.setCellClock(firstCellClock);
  calculate(owner);
}

SetParametersResult SetParametersForm::accept(platform::MessageOwner owner) {
  calculate(owner);
  SetParametersResult result;
  result.ok = true;
  // Rows without a parameter give empty texts, so the caller must stop at the parameter count.
  for (int k = 0; k < Rows; ++k) result.texts[k] = rows_[k].value;
  result.clock = clock_;
  return result;
}

void SetParametersForm::cancel() {
  if (saved_) module_.restoreState();
}

}  // namespace quor
