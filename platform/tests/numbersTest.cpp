/*
 * Runs one table of number parsing and formatting under a comma-decimal locale and again under
 * "C", and requires the same text from both. ProcessLocale switches the locale for a scope, and
 * numberTable checks fixed expectations as it goes while collecting results as strings for the
 * comparison. A last test covers a process whose numeric locale was left alone. The locale is
 * process-wide, so the first run has to restore it before the next one starts.
 */
#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <cstdio>
#include <limits>
#include <string>
#include <vector>

#include "platform/numbers.h"

namespace platform {
namespace {

// Sets the whole process locale for its lifetime. Whether the comma-decimal locale is there is
// part of the test: it must be, so a missing one fails rather than skips.
class ProcessLocale {
 public:
  // The name is copied into a string before the switch, since the buffer setlocale returns may be
  // overwritten by the next call.
  explicit ProcessLocale(const char* name) : previous_(std::setlocale(LC_ALL, nullptr)) {
    set_ = std::setlocale(LC_ALL, name) != nullptr;
  }
  ~ProcessLocale() { std::setlocale(LC_ALL, previous_.c_str()); }
  bool set() const { return set_; }

 private:
  std::string previous_;
  bool set_ = false;
};

// Every parse and format of the table, written out as text, so that two locales can be compared.
std::vector<std::string> numberTable() {
  std::vector<std::string> out;
  auto parsedDouble = [&](const char* text) {
    // A value no input here produces, so a failed parse shows as the value left in place.
    double value = -12345.0;
    std::size_t used = parseDouble(text, value);
    // 17 significant digits tell any two different doubles apart, so equal text means equal
    // values.
    out.push_back(std::string(text) + " -> " + formatNumber("%.17g", value) + " used " +
                  std::to_string(used));
    return std::pair{value, used};
  };

  struct Formatted {
    const char* text;
    const char* g17;
    const char* f63;
  };
  // 1e-7 has no exact double, which 17 digits reveal; to three decimals it rounds to 0.000, and
  // width 6 pads it with a blank.
  for (Formatted c : {Formatted{"3.5", "3.5", " 3.500"}, Formatted{"-0.001", "-0.001", "-0.001"},
                      Formatted{"1e-7", "9.9999999999999995e-08", " 0.000"}}) {
    SCOPED_TRACE(c.text);
    auto [value, used] = parsedDouble(c.text);
    EXPECT_EQ(used, std::string(c.text).size());
    EXPECT_EQ(formatNumber("%.17g", value), c.g17);
    EXPECT_EQ(formatNumber("%6.3f", value), c.f63);
    out.push_back(formatNumber("%.17g|%6.3f", value, value));

    float single = -1.0f;
    EXPECT_EQ(parseFloat(c.text, single), std::string(c.text).size());
    EXPECT_EQ(single, static_cast<float>(value));
    out.push_back(formatNumber("%.9g", single));
  }

  {
    // The skipped blank counts too: blank, sign and the three characters of 2.5 make 5.
    auto [value, used] = parsedDouble(" +2.5xyz");
    EXPECT_EQ(value, 2.5);
    EXPECT_EQ(used, 5u);
  }
  {
    // The comma ends the number under the comma locale as well, leaving 1 from one character.
    auto [value, used] = parsedDouble("1,5");
    EXPECT_EQ(value, 1.0);
    EXPECT_EQ(used, 1u);
  }
  {
    auto [value, used] = parsedDouble("abc");
    EXPECT_EQ(used, 0u);
    EXPECT_EQ(value, -12345.0);  // untouched
  }
  {
    auto [value, used] = parsedDouble("");
    EXPECT_EQ(used, 0u);
    EXPECT_EQ(value, -12345.0);
  }
  {
    auto [value, used] = parsedDouble("1e999");
    EXPECT_EQ(value, std::numeric_limits<double>::infinity());
    EXPECT_EQ(used, 5u);
  }
  {
    auto [value, used] = parsedDouble("-1e999");
    EXPECT_EQ(value, -std::numeric_limits<double>::infinity());
    EXPECT_EQ(used, 6u);
  }
  {
    auto [value, used] = parsedDouble("1e-400");
    EXPECT_EQ(value, 0.0);
    EXPECT_EQ(used, 6u);
  }
  {
    auto [value, used] = parsedDouble("\t\n 7.25e1 rest");
    EXPECT_EQ(value, 72.5);
    EXPECT_EQ(used, 9u);
  }
  {
    float single = 0.0f;
    // 1e39 fits a double but lies above the largest float, about 3.4e38, so the limit applied is
    // that of float.
    EXPECT_EQ(parseFloat("1e39", single), 4u);
    EXPECT_EQ(single, std::numeric_limits<float>::infinity());
    EXPECT_EQ(parseFloat("1e-50", single), 5u);
    EXPECT_EQ(single, 0.0f);
    EXPECT_EQ(parseFloat(" 1,5", single), 2u);
    EXPECT_EQ(single, 1.0f);
  }

  struct IntCase {
    const char* text;
    int value;
    std::size_t used;
  };
  // Out-of-range integers stop at the limits of int, with the digits past the limit still counted:
  // 11 nines, or 12 characters with the sign.
  for (IntCase c :
       {IntCase{" -3abc", -3, 3}, IntCase{"+4", 4, 2}, IntCase{"12", 12, 2}, IntCase{"7.5", 7, 1},
        IntCase{"99999999999", std::numeric_limits<int>::max(), 11},
        IntCase{"-99999999999", std::numeric_limits<int>::min(), 12}}) {
    SCOPED_TRACE(c.text);
    int value = 0;
    EXPECT_EQ(parseInt(c.text, value), c.used);
    EXPECT_EQ(value, c.value);
    out.push_back(std::string(c.text) + " -> " + formatNumber("%d", value));
  }
  int untouched = 99;
  EXPECT_EQ(parseInt("abc", untouched), 0u);
  EXPECT_EQ(parseInt("-", untouched), 0u);
  EXPECT_EQ(untouched, 99);

  // A view that is not terminated: only its own characters count.
  std::string_view part = std::string_view("2.5e3").substr(0, 3);
  // The view holds 2.5; reading on into e3 would give 2500 and 5 characters.
  double value = 0;
  EXPECT_EQ(parseDouble(part, value), 3u);
  EXPECT_EQ(value, 2.5);

  EXPECT_EQ(formatNumber("%s=%g", "x", 0.5), "x=0.5");
  EXPECT_EQ(formatNumber("%.3e", 12345.678), "1.235e+04");
  // A width of 300 makes the result longer than a small fixed buffer could hold; zeros fill the
  // front, so the last four characters are 01.5.
  std::string longText = formatNumber("%0300.1f", 1.5);
  EXPECT_EQ(longText.size(), 300u);
  EXPECT_EQ(longText.substr(296), "01.5");
  out.push_back(formatNumber("%.6f %g %e", -2.25, 1e-5, 6.02e23));
  return out;
}

TEST(Numbers, CommaDecimalLocaleAndCLocaleGiveTheSameResults) {
  std::vector<std::string> underGerman;
  {
    ProcessLocale german("de_DE.UTF-8");
    ASSERT_TRUE(german.set())
        << "the de_DE.UTF-8 locale is missing (scripts/install-deps makes it)";
    ASSERT_STREQ(std::localeconv()->decimal_point, ",");
    // The process locale is in force: the C library's own functions use the comma.
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "%.1f", 3.5);
    ASSERT_STREQ(buffer, "3,5");
    SCOPED_TRACE("de_DE.UTF-8");
    underGerman = numberTable();
  }
  std::vector<std::string> underC;
  {
    ProcessLocale c("C");
    ASSERT_TRUE(c.set());
    ASSERT_STREQ(std::localeconv()->decimal_point, ".");
    SCOPED_TRACE("C");
    underC = numberTable();
  }
  EXPECT_EQ(underGerman, underC);
  // Two empty tables would also compare equal.
  EXPECT_FALSE(underC.empty());
}

// A program that never set LC_NUMERIC at all runs in "C"; the results are the same there.
TEST(Numbers, WithTheLocaleNeverSet) {
  ASSERT_STREQ(std::setlocale(LC_NUMERIC, nullptr), "C");
  double value = 0;
  EXPECT_EQ(parseDouble("3.5", value), 3u);
  EXPECT_EQ(formatNumber("%6.3f", value), " 3.500");
}

}  // namespace
}  // namespace platform
