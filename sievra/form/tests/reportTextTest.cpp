/*
 * Checks the text of the printed report's second page, built from the form's edits, options and
 * computed design. One test compares the whole page, tabs and CR LF included; the others look for
 * single lines after a file was opened, a name was set or the filter type changed. Without a valid
 * design the page is empty.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "formTestSupport.h"
#include "sievra/form/reportText.h"

namespace sievra {
namespace {

using testing::fixture;
using testing::TestDocument;

// A line matches only between two line ends, so the page's first line is never found this way; the
// header needs a check of its own.
bool hasLine(const std::string& text, const std::string& line) {
  return text.find("\r\n" + line + "\r\n") != std::string::npos;
}

// The three modules follow from the numbers: 30 dB at twice the corner needs a Butterworth order
// of 4.99, rounded up to 5. That makes two second-order sections, with Q 0.618 and 1.62, and one
// first-order section, which has no Q.
TEST(ReportText, TheUnsavedDefaultPageByteForByte) {
  FilterForm form;
  EXPECT_EQ(reportPageText(form),
            "\tSievra Version 1.2.8,\tFilter design: Untitled\t\tPage 2 of 2\r\n"
            "\r\n"
            "\tThe parameters for this filter are NOT saved!\r\n"
            "\r\n"
            "Target Array:\t\t\tRT73\r\n"
            "Filter Type:\t\t\tLow Pass\r\n"
            "Approximation:\t\t\tButterworth\r\n"
            "Filter is optimized for Large signal input\r\n"
            "\r\n"
            "\tFilter Parameters:\r\n"
            "\r\n"
            "Passband Ripple:\t\t3.0 dB\r\n"
            "Overall Gain:\t\t\t0.0 dB\r\n"
            "Stop Band Attenuation:\t\t30.0 dB\r\n"
            "Corner Fequency:\t\t1.0 KHz\r\n"
            "Stop Frequency:\t\t2.0 KHz\r\n"
            "\r\n"
            "\r\n"
            "The following Corvane IPmodules are needed to realize this filter:\r\n"
            "\r\n"
            "IPmodule\tType\t\tFo-Khz\tGain\tQ\r\n"
            "1     F01   LoPass   LoQ \t1     \t1     \t0.618 \r\n"
            "2     F02   LoPass   HiQ \t1     \t1     \t1.62  \r\n"
            "3     F09   LoPass BiLin \t1     \t1     \r\n");
  EXPECT_EQ(reportHeader(form, 1),
            "\tSievra Version 1.2.8,\tFilter design: Untitled\t\tPage 1 of 2");
}

TEST(ReportText, AnOpenedBandPassNamesItsFileAndBothPairs) {
  FilterForm form;
  TestDocument document;
  ASSERT_TRUE(openParameterFile(form, document, fixture("bandpass.kw2")));
  ASSERT_TRUE(form.smallSignal());
  std::string text = reportPageText(form);
  // Searching backwards from position 0 can match only at the start, so this tests a prefix.
  EXPECT_EQ(text.rfind("\tSievra Version 1.2.8,\tFilter design: bandpass\t\tPage 2 of 2\r\n", 0),
            0u);
  for (const char* line : {"The parameters for this filter are saved in file: bandpass.kw2",
                           "Filter Type:\t\t\tBand Pass", "Approximation:\t\t\tElliptic",
                           "Filter is optimized for Small signal input",
                           "Corner Fequency:\t\t2 KHz", "Stop Frequency:\t\t1 KHz",
                           "Corner Fequency High:\t\t10 KHz", "Stop Frequency High:\t\t20 KHz"})
    EXPECT_TRUE(hasLine(text, line)) << line;
  EXPECT_NE(text.find(form.result().ipmoduleTable), std::string::npos);
}

TEST(ReportText, TheSavedLineAssumesTheUsualExtension) {
  FilterForm form;
  form.setFile("/somewhere/filters/notch.txt", "notch");
  // The name is the file title plus ".kw2"; the path's real ending, .txt, is not used.
  EXPECT_TRUE(
      hasLine(reportPageText(form), "The parameters for this filter are saved in file: notch.kw2"));
  EXPECT_EQ(reportHeader(form, 1), "\tSievra Version 1.2.8,\tFilter design: notch\t\tPage 1 of 2");
}

TEST(ReportText, AHighPassListsOnlyItsHighPair) {
  FilterForm form;
  form.selectFilterType(design::HighPass);
  ASSERT_TRUE(form.designValid());
  std::string text = reportPageText(form);
  EXPECT_TRUE(hasLine(text, "Filter Type:\t\t\tHigh Pass"));
  EXPECT_TRUE(hasLine(text, "Corner Fequency High:\t\t20.0 KHz"));
  EXPECT_TRUE(hasLine(text, "Stop Frequency High:\t\t10.0 KHz"));
  // The colon directly after the label keeps this search from matching the "High:" lines.
  EXPECT_EQ(text.find("Corner Fequency:"), std::string::npos);
  EXPECT_EQ(text.find("Stop Frequency:"), std::string::npos);
}

TEST(ReportText, OnlyAValidDesignHasAPageTwo) {
  const std::pair<const char*, std::function<void(FilterForm&)>> cases[] = {
      {"marked edit", [](FilterForm& f) { f.setText(RippleEdit, "0"); }},
      {"order above the cap",
       [](FilterForm& f) {
         // With the corner at 1 KHz these values need a Butterworth order of about 30.5, so 31,
         // which is above the cap although each edit is acceptable by itself.
         f.setText(RippleEdit, "0.5");
         f.setText(AttenuationEdit, "50");
         f.setText(StopLowEdit, "1.25");
       }},
      {"Bessel", [](FilterForm& f) { f.selectApproximation(design::Bessel); }},
  };
  for (const auto& [name, change] : cases) {
    FilterForm form;
    change(form);
    form.validateAndPlot();
    EXPECT_FALSE(form.designValid()) << name;
    EXPECT_EQ(reportPageText(form), "") << name;
  }
}

}  // namespace
}  // namespace sievra
