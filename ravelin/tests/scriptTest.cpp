// The equation-script runner through runFunction, on a temporary copy of the script fixtures:
// a start directory Quor/ with the library "Script Tests" in libraries/ beside it.

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <limits>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "macroRegistry.h"
#include "macroScript.h"
#include "platform/paths.h"
#include "platform/testing/recordingMessageSink.h"
#include "scratchFolder.h"
#include "timeLimit.h"
#include "transferDataImpl.h"

namespace ravelin {
namespace {

namespace fs = std::filesystem;
using platform::testing::ScopedRecordingSink;
using ravelin::testing::ScratchFolder;

const std::string Library = "Script Tests";

struct Parameter {
  double value;
  std::string limits;
};

class RavelinScript : public ::testing::Test {
 protected:
  void SetUp() override {
    sink_.answerFirstButtonWhenUnscripted();
    fs::copy(std::string(TEST_SOURCE_DIR) + "/fixtures/scripts", copy_.path(),
             fs::copy_options::recursive);
    inStart_ = std::make_unique<platform::CurrentDirectoryGuard>(copy_.file("Quor"));
    ASSERT_TRUE(inStart_->changed());
  }

  // A script of the test's own in the fixture library.
  void writeScript(const std::string& name, const std::string& text) {
    copy_.write("libraries/" + Library + "/" + name, text);
  }

  std::string scriptFile(const std::string& name) const {
    return platform::startDirectory() + "/../libraries/" + Library + "/" + name;
  }

  std::unique_ptr<TransferDataImpl> run(const std::string& function,
                                        const std::vector<Parameter>& parameters = {},
                                        std::pair<int, int> cell = {0, 0}, double clock = 1e6,
                                        const std::string& library = Library) {
    auto record = std::make_unique<TransferDataImpl>();
    record->setLibraryName(library.c_str());
    record->setFunctionName(function.c_str());
    record->setCell(cell.first, cell.second);
    record->setParameterCount(static_cast<unsigned int>(parameters.size()));
    for (unsigned int k = 0; k < parameters.size(); ++k) {
      record->setParameter(k, parameters[k].value);
      record->setRangeText(k, parameters[k].limits.c_str());
      record->setLimitText(k, parameters[k].limits.c_str());
    }
    record->setClock(clock);
    ::runFunction(*record);
    EXPECT_EQ(record->getFunctionFound(), 1);
    return record;
  }

  static std::vector<int> codes(TransferDataImpl& r) {
    return {r.getCA(), r.getCB(), r.getCC(), r.getCD(), r.getCI()};
  }

  static std::vector<std::string> results(TransferDataImpl& r) {
    std::vector<std::string> lines;
    for (int k = 0; k < r.getResultCount(); ++k) lines.push_back(r.getResultLine(k));
    return lines;
  }

  ScratchFolder copy_;
  std::unique_ptr<platform::CurrentDirectoryGuard> inStart_;
  ScopedRecordingSink sink_;
};

TEST_F(RavelinScript, GainScriptGivesCodesValuesAndPrintLines) {
  auto r = run("gain.amm", {{2, "0.004 to FcDIV4"}});
  EXPECT_EQ(r->getCapacitorsValid(), 1);
  EXPECT_EQ(codes(*r), (std::vector<int>{10, 20, 254, 0, 127}));
  EXPECT_STREQ(r->getRangeText(0), "0.0040 to 250");
  EXPECT_EQ(r->getAdjusted(0), 0);
  EXPECT_STREQ(r->getValueText(0), "2.00");
  // Every P has a value text, also those the designer did not send.
  EXPECT_STREQ(r->getValueText(19), "0.0e+00");
  EXPECT_EQ(results(*r), (std::vector<std::string>{"Gain: 2.00", "Clock: 1.000M"}));
  EXPECT_TRUE(sink_.shown().empty());
}

TEST_F(RavelinScript, ClockLimitWordsClampAndWriteTheRangeText) {
  auto high = run("gain.amm", {{300, "0 to FcDIV4"}});
  EXPECT_STREQ(high->getRangeText(0), "0.0000 to 250");
  EXPECT_EQ(high->getParameter(0), 250.0);
  EXPECT_EQ(high->getAdjusted(0), 1);

  auto low = run("gain.amm", {{0.001, "2DIVFc to 10"}});
  EXPECT_STREQ(low->getRangeText(0), "0.0020 to 10");
  EXPECT_EQ(low->getParameter(0), 0.002);
  EXPECT_EQ(low->getAdjusted(0), 1);
}

TEST_F(RavelinScript, LimitWordsWithoutAUsableBoundLeaveThatSideOpen) {
  struct Case {
    const char* limits;
    const char* range;
    double value;
    double clock;
    double expected;
    const char* rangeAfter;
  };
  const Case cases[] = {
      // CALC takes the designer's computed bound from the range text.
      {"CALC to 10", "3 to 10", 1, 1e6, 3, "3 to 10"},
      {"CALC to CALC", "CALC to CALC", -1e30, 1e6, -1e30, "CALC to CALC"},
      // A missing or unreadable word, a zero divisor and a clock of 0 bound nothing.
      {"5", "5", 100, 1e6, 100, "5"},
      {"x to 10", "x to 10", -7, 1e6, -7, "x to 10"},
      {"FcDIV0 to FcDIV4", "", -7, 1e6, -7, ""},
      {"1 to FcDIV4", "", 1e9, 0, 1e9, ""},
      {"1 to 2DIVFc", "", 1e9, -1, 1e9, ""},
      // Single precision and a leading-prefix parse.
      {"0.1 to 10abc", "", 20, 1e6, 10, ""},
      {"0.1 to 10", "", 0, 1e6, static_cast<double>(0.1f), ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.limits);
    auto record = std::make_unique<TransferDataImpl>();
    record->setLibraryName(Library.c_str());
    record->setFunctionName("gain.amm");
    record->setParameterCount(1);
    record->setParameter(0, c.value);
    record->setLimitText(0, c.limits);
    record->setRangeText(0, c.range);
    record->setClock(c.clock);
    ::runFunction(*record);
    EXPECT_EQ(record->getCapacitorsValid(), 1);
    EXPECT_EQ(record->getParameter(0), c.expected);
    EXPECT_STREQ(record->getRangeText(0), c.rangeAfter);
  }
}

TEST_F(RavelinScript, ValuesBecomeCodesRoundedAndLimited) {
  const std::pair<const char*, int> cases[] = {
      {"300", 255},        {"255.4", 255}, {"254.5", 255}, {"12.5", 13}, {"0.2", 1},
      {"-0.7", 1},         {"0", 1},       {"-3", 255},    {"0/0", 255}, {"1e300*1e300", 255},
      {"4294967303", 255}, {"-1e300", 255}};
  for (const auto& [formula, expected] : cases) {
    SCOPED_TRACE(formula);
    writeScript("codes.amm", std::string("EQUATIONS:\nCB = ") + formula + "\nCA = 7\n");
    auto r = run("codes.amm");
    EXPECT_EQ(r->getCapacitorsValid(), 1);
    EXPECT_EQ(codes(*r), (std::vector<int>{7, expected, 0, 0, 0}));
  }
}

TEST_F(RavelinScript, CodeNamesCarryTheCell) {
  auto first = run("cell.amm", {}, {0, 0});
  EXPECT_EQ(codes(*first), (std::vector<int>{3, 0, 0, 0, 11}));
  auto second = run("cell.amm", {}, {1, 0});
  EXPECT_EQ(codes(*second), (std::vector<int>{7, 9, 0, 0, 0}));
  auto third = run("cell.amm", {}, {0, 1});
  EXPECT_EQ(codes(*third), (std::vector<int>{0, 0, 0, 0, 21}));
  EXPECT_EQ(second->getCapacitorsValid(), 1);
}

TEST_F(RavelinScript, PrintStatementsBuildResultLines) {
  writeScript("print.amm",
              "EQUATIONS:\n"
              "print \"Gain:\"\n"
              "print 2200\n"
              "println\n"
              "  PRINT 0.0047  \n"
              "print\n"
              "print   \n"
              "println and anything after it\n"
              "printer = 5\n"
              "println\n"
              "print er*2\n");
  auto r = run("print.amm");
  EXPECT_EQ(results(*r), (std::vector<std::string>{"Gain:2.200k", "4.700m", "5.00", "10.00"}));
}

TEST_F(RavelinScript, ResultLinesStopAtNineteen) {
  std::string text = "EQUATIONS:\n";
  for (int i = 0; i < 25; ++i) text += "print " + std::to_string(i + 1) + "\nprintln\n";
  writeScript("many.amm", text);
  auto r = run("many.amm");
  ASSERT_EQ(r->getResultCount(), 19);
  EXPECT_STREQ(r->getResultLine(18), "19.00");
  EXPECT_STREQ(r->getResultLine(19), "");
}

TEST_F(RavelinScript, ShowValuesListsTheDefinitionsAtTheFirstCellOnly) {
  auto r = run("showvalues.amm", {{3, "0 to 10"}}, {0, 0});
  ASSERT_EQ(sink_.shown().size(), 1u);
  EXPECT_EQ(sink_.shown()[0].caption, "Macro Script Values");
  EXPECT_EQ(sink_.shown()[0].text,
            "P1 = 3.000000000000000\r\nP2 = 6.000000000000000\r\n"
            "Fc = 1000000.000000000000000\r\nShowValues = 1.000000000000000\r\n"
            "CA = 6.000000000000000\r\n");
  EXPECT_EQ(sink_.shown()[0].buttons, platform::MessageButtons::Ok);
  EXPECT_EQ(r->getCA(), 6);
  EXPECT_STREQ(r->getValueText(1), "6.00");

  auto other = run("showvalues.amm", {{3, "0 to 10"}}, {1, 0});
  EXPECT_EQ(sink_.shown().size(), 1u);
  EXPECT_EQ(other->getCapacitorsValid(), 1);
}

TEST_F(RavelinScript, SyntaxErrorNamesThePhysicalLineAndKeepsTheOldCodes) {
  auto r = run("broken.amm");
  ASSERT_EQ(sink_.shown().size(), 1u);
  EXPECT_EQ(sink_.shown()[0].caption, "Syntax error");
  EXPECT_EQ(sink_.shown()[0].text,
            "Macro script error in file \"" + scriptFile("broken.amm") + "\"\r\nin line 7");
  EXPECT_EQ(sink_.shown()[0].icon, platform::MessageIcon::Warning);
  EXPECT_EQ(r->getCapacitorsValid(), 0);
  EXPECT_EQ(codes(*r), (std::vector<int>{0, 0, 0, 0, 0}));
}

TEST_F(RavelinScript, OverlongLineIsASyntaxErrorOfItsOwnLine) {
  const std::string filler(2000, ' ');
  writeScript("long.amm", "MACRO: Long\n#" + filler + "EQUATIONS:\nEQUATIONS:\nCA = 1\nCB = 1" +
                              filler + "\nCC = 2\n");
  auto r = run("long.amm");
  ASSERT_EQ(sink_.shown().size(), 1u);
  EXPECT_EQ(sink_.shown()[0].text,
            "Macro script error in file \"" + scriptFile("long.amm") + "\"\r\nin line 5");
  EXPECT_EQ(r->getCapacitorsValid(), 0);

  // 1023 characters still fit.
  std::string longest = "CB = 2";
  longest += std::string(1023 - longest.size(), ' ');
  writeScript("fits.amm", "EQUATIONS:\n" + longest + "\r\nCC = 3\n");
  auto fits = run("fits.amm");
  EXPECT_EQ(sink_.shown().size(), 1u);
  EXPECT_EQ(codes(*fits), (std::vector<int>{0, 2, 3, 0, 0}));
}

// Sections that would take the designer's macro call down or freeze it: each ends at once with
// the box of a syntax error on the line where the work would run away.
TEST_F(RavelinScript, RunawayStatementsAreSyntaxErrors) {
  std::string doubling = "EQUATIONS:\na0 = 1\n";
  for (int k = 1; k <= 40; ++k) {
    doubling += "a" + std::to_string(k) + " = a" + std::to_string(k - 1) + " + a" +
                std::to_string(k - 1) + "\n";
  }
  std::string chain = "EQUATIONS:\na0 = 1\n";
  for (int k = 1; k <= 36000; ++k) {
    chain += "a" + std::to_string(k) + " = a" + std::to_string(k - 1) + " + 1\n";
  }
  const std::string nested =
      "EQUATIONS:\nx = 0\ny = 0\nCA = 1\n"
      "m = MINIMIZE(MINIMIZE(x+y,x,0,1,1e-9),y,0,1,1e-9)\nCB = 2\n";
  const std::string printed = "EQUATIONS:\nx = 0\nprint MINIMIZE((x-3)^2,x,0,10,1e-9)\n";
  for (const auto& [text, expectedLine] : std::vector<std::pair<std::string, int>>{
           {doubling, 0}, {chain, 0}, {nested, 5}, {printed, 3}}) {
    const std::size_t before = sink_.shown().size();
    writeScript("runaway.amm", text);
    const auto start = std::chrono::steady_clock::now();
    auto r = run("runaway.amm");
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    EXPECT_LT(seconds, ravelin::testing::allowedSeconds(2.0));
    ASSERT_EQ(sink_.shown().size(), before + 1);
    const platform::MessageBox& box = sink_.shown().back();
    EXPECT_EQ(box.caption, "Syntax error");
    const std::string prefix =
        "Macro script error in file \"" + scriptFile("runaway.amm") + "\"\r\nin line ";
    ASSERT_TRUE(box.text.starts_with(prefix)) << box.text;
    if (expectedLine != 0) EXPECT_EQ(box.text, prefix + std::to_string(expectedLine));
    EXPECT_EQ(r->getCapacitorsValid(), 0);
  }
}

TEST_F(RavelinScript, OnlyTheFirstSectionRuns) {
  writeScript("sections.amm",
              "CA = 9\nEQUATIONS: trailing words\n# comment\n; comment\n// comment\n\nCA = 4\n"
              "ENDEQUATIONS: done\nCA = 5\nEQUATIONS:\nCA = 6\n");
  auto r = run("sections.amm");
  EXPECT_EQ(r->getCA(), 4);
}

TEST_F(RavelinScript, NoSectionGivesUnsetCodesAndTheParameterTexts) {
  auto r = run("noequations.amm", {{0.0047, "0 to 5"}});
  EXPECT_EQ(r->getCapacitorsValid(), 1);
  EXPECT_EQ(codes(*r), (std::vector<int>{0, 0, 0, 0, 0}));
  EXPECT_STREQ(r->getValueText(0), "4.700m");
  EXPECT_EQ(r->getResultCount(), 0);
}

TEST_F(RavelinScript, MissingScriptIsReportedAndKeepsTheOldCodes) {
  auto r = run("absent.amm", {{1, "0 to 5"}});
  ASSERT_EQ(sink_.shown().size(), 1u);
  EXPECT_EQ(sink_.shown()[0].caption, "Error opening a .amm file");
  EXPECT_EQ(sink_.shown()[0].text, "Could not open file:\n" + scriptFile("absent.amm"));
  EXPECT_EQ(r->getCapacitorsValid(), 0);
  EXPECT_STREQ(r->getValueText(0), "");
}

TEST_F(RavelinScript, NaNParameterIsRefusedBeforeTheScriptOpens) {
  auto r = run("gain.amm", {{std::numeric_limits<double>::quiet_NaN(), "0.004 to FcDIV4"}});
  EXPECT_EQ(r->getCapacitorsValid(), 0);
  EXPECT_EQ(r->getAdjusted(0), 1);
  EXPECT_STREQ(r->getValueText(0), "");
  EXPECT_STREQ(r->getRangeText(0), "0.004 to FcDIV4");
  EXPECT_EQ(r->getResultCount(), 0);
  EXPECT_TRUE(sink_.shown().empty());
}

TEST_F(RavelinScript, LibrariesAreFoundThroughQuorIniIgnoringCase) {
  copy_.write("elsewhere/other lib/Moved.AMM", "EQUATIONS:\nCA = 42\n");
  copy_.write("Quor/quordata/quor.ini",
              "[Libraries]\nLibraryPath=" + copy_.path().string() + "\\Elsewhere\n");
  auto r = run("moved.amm", {}, {0, 0}, 1e6, "OTHER LIB");
  EXPECT_EQ(r->getCA(), 42);
  EXPECT_TRUE(sink_.shown().empty());

  // Without the key the default folder beside the start directory is used again.
  copy_.write("Quor/quordata/quor.ini", "[Libraries]\n");
  EXPECT_EQ(run("GAIN.amm", {{2, "0.004 to 20"}}, {0, 0}, 1e6, "script tests")->getCI(), 127);
}

TEST_F(RavelinScript, NameWithAFolderIsTakenBelowTheLibrariesFolder) {
  auto r = run("Script Tests\\gain.amm", {{2, "0.004 to 20"}}, {0, 0}, 1e6, "no such library");
  EXPECT_EQ(r->getCapacitorsValid(), 1);
  EXPECT_EQ(r->getCC(), 254);
}

TEST_F(RavelinScript, ParametersAreTheScriptsOwnNamesOnly) {
  // P1gain is a variable of its own: it neither sets P1's text nor counts as an assigned P.
  writeScript("names.amm", "EQUATIONS:\nP1gain = 99\np2 = 5\nCA = P1gain\n");
  auto r = run("names.amm", {{1, "0 to 10"}, {2, "0 to 10"}});
  EXPECT_STREQ(r->getValueText(0), "1.00");
  EXPECT_STREQ(r->getValueText(1), "5.00");
  EXPECT_EQ(r->getCA(), 99);
}

TEST(RavelinSiValue, PicksDecimalsAndLetterByMagnitude) {
  const std::pair<double, const char*> cases[] = {{0, "0.0e+00"},
                                                  {5e-11, "5.0e-11"},
                                                  {2.2e-10, "220.0000p"},
                                                  {4.7e-9, "4700.000p"},
                                                  {3.3e-8, "33000.00p"},
                                                  {1.5e-7, "0.1500u"},
                                                  {2.2e-6, "2.200u"},
                                                  {4.7e-5, "47.00u"},
                                                  {1e-4, "0.1000m"},
                                                  {-0.0047, "-4.700m"},
                                                  {0.022, "22.00m"},
                                                  {0.5, "0.500"},
                                                  {1, "1.00"},
                                                  {470, "470.0"},
                                                  {2200, "2.200k"},
                                                  {12345, "12.35k"},
                                                  {470e3, "470.0k"},
                                                  {1e6, "1.000M"},
                                                  {22e6, "22.00M"},
                                                  {470e6, "470.0M"},
                                                  {2.2e9, "2.200G"},
                                                  {22e9, "22.00G"},
                                                  {470e9, "470.0G"},
                                                  {1e12, "1.0e+12"},
                                                  {-1e13, "-1.0e+13"},
                                                  {std::numeric_limits<double>::infinity(), "inf"}};
  for (const auto& [value, text] : cases) EXPECT_EQ(formatSiValue(value), text) << value;
}

}  // namespace
}  // namespace ravelin
