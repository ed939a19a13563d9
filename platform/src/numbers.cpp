/*
 * Parses and formats numbers in the C locale, so the decimal point is '.' whatever locale the
 * program has set. The parsers return how many characters they used, leading blanks included; at 0
 * there was no number and value is left as it was. For example, parseDouble() on "12.5mm" returns
 * 4.
 */
#include "platform/numbers.h"

#include <locale.h>

#include <cerrno>
#include <climits>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace platform {
namespace {

locale_t cLocale() {
  // Created once and kept, since building a locale for each call would be wasteful.
  static locale_t locale = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
  return locale;
}

// strto*_l need a terminated string; the views we get usually are not.
template <typename Fn>
std::size_t parseWith(std::string_view text, Fn parse) {
  std::string copy(text);
  const char* begin = copy.c_str();
  char* end = nullptr;
  parse(begin, &end);
  return end ? static_cast<std::size_t>(end - begin) : 0;
}

}  // namespace

std::size_t parseDouble(std::string_view text, double& value) {
  double result = 0.0;
  std::size_t used =
      parseWith(text, [&](const char* s, char** end) { result = strtod_l(s, end, cLocale()); });
  if (used) value = result;
  return used;
}

std::size_t parseFloat(std::string_view text, float& value) {
  float result = 0.0f;
  std::size_t used =
      parseWith(text, [&](const char* s, char** end) { result = strtof_l(s, end, cLocale()); });
  if (used) value = result;
  return used;
}

std::size_t parseInt(std::string_view text, int& value) {
  long result = 0;
  std::size_t used =
      parseWith(text, [&](const char* s, char** end) { result = strtol_l(s, end, 10, cLocale()); });
  if (used) {
    // long can be wider than int: "3000000000" is clamped to INT_MAX, and all 10 characters count
    // as used.
    if (result > INT_MAX) result = INT_MAX;
    if (result < INT_MIN) result = INT_MIN;
    value = static_cast<int>(result);
  }
  return used;
}

std::string formatNumber(const char* format, ...) {
  // uselocale affects only the calling thread; the earlier locale is put back before returning.
  locale_t previous = uselocale(cLocale());
  va_list args;
  va_start(args, format);
  va_list again;
  // The first vsnprintf uses up args, so a second pass needs its own copy.
  va_copy(again, args);
  char small[128];
  int length = std::vsnprintf(small, sizeof small, format, args);
  va_end(args);
  std::string result;
  if (length >= 0 && static_cast<std::size_t>(length) < sizeof small) {
    result.assign(small, static_cast<std::size_t>(length));
  } else if (length >= 0) {
    // The length leaves out the terminator: 128 characters no longer fit in small and need 129
    // here.
    std::vector<char> big(static_cast<std::size_t>(length) + 1);
    std::vsnprintf(big.data(), big.size(), format, again);
    result.assign(big.data(), static_cast<std::size_t>(length));
  }
  va_end(again);
  uselocale(previous);
  return result;
}

}  // namespace platform
