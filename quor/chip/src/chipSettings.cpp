/*
 * Turns a line of blank-separated numbers into a settings record and back, in two layouts, one of
 * which lacks outclk and baud. parseSettingsValues starts from the defaults, picks a layout by the
 * word count, overlays the words that convert, and passes the result to checkSettings. That step
 * puts back the default for a value out of range and works out the four clocks anew. The field
 * order in each parse list must match the format string of the function that writes that layout.
 */
#include "quor/chip/chipSettings.h"

#include <cmath>
#include <string_view>
#include <vector>

#include "platform/numbers.h"

namespace quor {
namespace {

// The views point into the caller's text, so that text must outlive them.
std::vector<std::string_view> words(std::string_view text) {
  std::vector<std::string_view> out;
  std::size_t i = 0;
  auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
  while (i < text.size()) {
    while (i < text.size() && blank(text[i])) ++i;
    const std::size_t start = i;
    while (i < text.size() && !blank(text[i])) ++i;
    // Trailing blanks leave start at the end of the text, where this test keeps an empty word from
    // being added.
    if (i > start) out.push_back(text.substr(start, i - start));
  }
  return out;
}

// One field of the line: where it goes in the record.
struct Field {
  std::int32_t* integer = nullptr;
  float* real = nullptr;
};

// Reads the words into the fields in order; stops at the first word that does not convert when
// `stopAtBad` is set, else leaves that field as it is and goes on.
void readFields(const std::vector<std::string_view>& text, const std::vector<Field>& fields,
                bool stopAtBad) {
  // The shorter list ends the loop: surplus words are ignored, and fields without a word keep the
  // defaults they came with.
  for (std::size_t i = 0; i < text.size() && i < fields.size(); ++i) {
    bool converted = false;
    if (fields[i].integer != nullptr) {
      // Conversion goes to a local first, so a failed word cannot disturb the default already in
      // the record.
      int value = 0;
      converted = platform::parseInt(text[i], value) > 0;
      if (converted) *fields[i].integer = value;
    } else {
      float value = 0.0f;
      converted = platform::parseFloat(text[i], value) > 0;
      if (converted) *fields[i].real = value;
    }
    if (!converted && stopAtBad) return;
  }
}

}  // namespace

bool isValidPort(std::int32_t port) { return port >= 1 && port <= 8; }
bool isValidBias(std::int32_t bias) { return bias >= 0 && bias <= 15; }
bool isValidOutclk(std::int32_t outclk) { return outclk >= 0 && outclk <= 4; }
bool isValidReferenceCode(std::int32_t code) { return code >= 0 && code <= 255; }
bool isValidEnable(std::int32_t enable) { return enable == 0 || enable == 1; }
// The lower bound of 1 also keeps checkSettings from dividing by zero.
bool isValidDivider(std::int32_t divider) { return divider >= 1 && divider <= 63; }
// Infinity would pass the comparison with zero, hence the separate finiteness test.
bool isValidMasterClock(float kHz) { return std::isfinite(kHz) && kHz > 0.0f; }
bool isValidBaud(std::int32_t baud) { return baud > 0; }

// The factory values are copied without a check of their own, so the caller must pass a record
// that is in range, with no zero divider.
void checkSettings(ChipSettingsRecord& r, const ChipSettingsRecord& factory) {
  auto keep = [](std::int32_t& field, bool valid, std::int32_t fallback) {
    if (!valid) field = fallback;
  };
  keep(r.port, isValidPort(r.port), factory.port);
  keep(r.bias, isValidBias(r.bias), factory.bias);
  keep(r.outclk, isValidOutclk(r.outclk), factory.outclk);
  keep(r.referenceCode, isValidReferenceCode(r.referenceCode), factory.referenceCode);
  keep(r.vrefEnable, isValidEnable(r.vrefEnable), factory.vrefEnable);
  keep(r.vmrEnable, isValidEnable(r.vmrEnable), factory.vmrEnable);
  for (int k = 0; k < 4; ++k)
    keep(r.dividers[k], isValidDivider(r.dividers[k]), factory.dividers[k]);
  if (!isValidMasterClock(r.masterClock)) r.masterClock = factory.masterClock;
  // Unlike the other fields, sound never falls back: any nonzero number becomes 1.
  r.sound = r.sound != 0 ? 1 : 0;
  keep(r.baud, isValidBaud(r.baud), factory.baud);
  // This must come after the dividers and masterClock are settled. Clocks read from the line are
  // overwritten here, so they cannot disagree with their sources: a masterClock of 4000 with a
  // divider of 8 gives 500.
  for (int k = 0; k < 4; ++k) {
    r.clocks[k] = static_cast<float>(static_cast<double>(r.masterClock) / r.dividers[k]);
  }
}

// A line whose length fits neither layout is read in the caller's own one, chosen by ownFields. A
// line with the exact length of the other layout is read in that other layout, so its numbers land
// in the right fields.
ChipSettingsRecord parseSettingsValues(const std::string& line, const ChipSettingsRecord& defaults,
                                       int ownFields) {
  ChipSettingsRecord r = defaults;
  const std::vector<std::string_view> text = words(line);
  auto i = [](std::int32_t& v) { return Field{&v, nullptr}; };
  auto f = [](float& v) { return Field{nullptr, &v}; };
  // quor.ini is shared by the three models: a full line of the other layout is the other models'.
  const bool twinLine = ownFields == TwinValuesFields ? text.size() != FirstValuesFields
                                                      : text.size() == TwinValuesFields;
  if (twinLine) {
    // With the full number of words, a bad word costs only its own field. With any other number,
    // reading stops at the first bad word, because the words after it may belong to other fields.
    // Fields this layout lacks, outclk and baud, stay at the defaults.
    readFields(
        text,
        {i(r.port), i(r.bias), i(r.referenceCode), i(r.dividers[0]), i(r.dividers[1]),
         i(r.dividers[2]), i(r.dividers[3]), f(r.masterClock), f(r.clocks[0]), f(r.clocks[1]),
         f(r.clocks[2]), f(r.clocks[3]), i(r.sound), i(r.vrefEnable), i(r.vmrEnable)},
        text.size() != TwinValuesFields);
  } else {
    readFields(
        text,
        {i(r.port), i(r.bias), i(r.outclk), i(r.referenceCode), i(r.dividers[0]), i(r.dividers[1]),
         i(r.dividers[2]), i(r.dividers[3]), f(r.masterClock), f(r.clocks[0]), f(r.clocks[1]),
         f(r.clocks[2]), f(r.clocks[3]), i(r.sound), i(r.vrefEnable), i(r.vmrEnable), i(r.baud)},
        text.size() != FirstValuesFields);
  }
  checkSettings(r, defaults);
  return r;
}

std::string formatSettingsValues(const ChipSettingsRecord& r) {
  return platform::formatNumber("%d %d %d %d %d %d %d %d %f %f %f %f %f %d %d %d %d", r.port,
                                r.bias, r.outclk, r.referenceCode, r.dividers[0], r.dividers[1],
                                r.dividers[2], r.dividers[3], r.masterClock, r.clocks[0],
                                r.clocks[1], r.clocks[2], r.clocks[3], r.sound, r.vrefEnable,
                                r.vmrEnable, r.baud);
}

// Writes neither outclk nor baud, so reading the line back takes those two from the defaults.
std::string formatTwinSettingsValues(const ChipSettingsRecord& r) {
  return platform::formatNumber("%d %d %d %d %d %d %d %f %f %f %f %f %d %d %d", r.port, r.bias,
                                r.referenceCode, r.dividers[0], r.dividers[1], r.dividers[2],
                                r.dividers[3], r.masterClock, r.clocks[0], r.clocks[1], r.clocks[2],
                                r.clocks[3], r.sound, r.vrefEnable, r.vmrEnable);
}

}  // namespace quor
