// The calculation driver: limits, the C text of IPMODULE: modules on a scripted interpreter, and
// MACRO: modules through the real macro library with the run layout current.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "circuitSupport.h"
#include "platform/paths.h"
#include "quor/model/circuit/formatSignificant.h"
#include "quor/model/circuit/macroLibrary.h"
#include "quor/model/testing/FakeInterpreterClient.h"

namespace quor {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

const std::string Library = "Corvane A";

std::array<int, 5> codesOf(const Circuit& c, int cell) {
  std::array<int, 5> codes{};
  for (int k = 0; k < 5; ++k) codes[k] = c.getCapValue(cell, k);
  return codes;
}

// Writes 99 into the codes, a number no expected result in these tests contains, so a code still
// at 99 was not written by the calculation. The argument comes back so that the call can wrap
// place().
Circuit& scramble(Circuit& c) {
  for (int i = 0; i < c.getUsedCellCount(); ++i) {
    for (int k = 0; k < 5; ++k) c.setCapValue(i, k, 99);
  }
  return c;
}

// A test makes a circuit with place() or fixture(), scripts the interpreter if it needs answers,
// then calls calculate(). That returns the shown boxes as text, leaves the driver's own return
// value in returned and the full boxes in boxes, and overwrites both on the next call. place()
// replaces the circuit, so a reference obtained earlier is dead after it.
class DoFunctions : public CircuitTest {
 protected:
  DoFunctions() { scene.canvas.setInterpreterClient(&interpreter); }

  // A module of the sample library, as the chip model places it.
  Circuit& place(const std::string& base, const std::string& name) {
    const std::string entry = "(" + base + ") " + name;
    platform::testing::ScopedRecordingSink sink;
    circuit = std::make_unique<Circuit>(scene.canvas);
    EXPECT_EQ(circuit->loadIPmodule(START_DIR, Library, entry, ""), "");
    circuit->setNames(Library, entry);
    return *circuit;
  }
  Circuit& fixture(const std::string& name) {
    const Loaded loaded = readPath(ammFixture(name));
    EXPECT_EQ(loaded.returned, "");
    circuit->setNames("Tests", "(" + name + ") Fixture");
    return *circuit;
  }
  // Calculates with the start directory current and returns what was shown.
  std::vector<std::string> calculate(Circuit& c, bool showCodes = false) {
    platform::testing::ScopedRecordingSink sink;
    sink.answerFirstButtonWhenUnscripted();
    platform::CurrentDirectoryGuard current(START_DIR);
    returned = c.doFunctions(showCodes);
    // Copied before the sink goes out of scope. The texts built below drop fields such as
    // foreground, which one test still reads from here.
    boxes = sink.shown();
    std::vector<std::string> texts;
    for (const auto& box : boxes) texts.push_back(box.caption + ": " + box.text);
    return texts;
  }
  std::vector<std::string> ranges(const Circuit& c) {
    std::vector<std::string> all;
    for (int k = 0; k < c.getParamLimitCount(); ++k) all.push_back(c.getParamLimitA(k));
    return all;
  }
  std::vector<std::string> valueTexts(const Circuit& c) {
    std::vector<std::string> all;
    for (int k = 0; k < c.getResultCount(); ++k) all.push_back(c.getResultText(k));
    return all;
  }

  // Answers for IPMODULE: modules.
  testing::FakeInterpreterClient interpreter;
  std::string returned;
  std::vector<platform::MessageBox> boxes;
};

TEST(FormatSignificant, ShowsThreeSignificantDigitsAtMost) {
  // The cases fit a rule of 2 decimals less the whole part of log10 of the magnitude, cut toward
  // zero, and never below none. For 0.05 the logarithm is -1.3, cut to -1, which gives 3 decimals
  // and "0.050"; 1000 would give -1 and so shows none. Zero has no logarithm and is a case of its
  // own.
  const struct {
    double x;
    const char* text;
  } cases[] = {{1000, "1000"}, {5, "5.00"},    {0.05, "0.050"},  {0.002, "0.0020"},
               {0, "0"},       {-45, "-45.0"}, {159.155, "159"}, {0.6242, "0.62"}};
  for (const auto& c : cases) EXPECT_EQ(formatSignificant(c.x), c.text) << c.x;
}

TEST_F(DoFunctions, LimitsFollowTheClockAndTheComputedWords) {
  Circuit& c = fixture("calc_limits.amm");
  c.setClockFrequencies(1000.0f, 1000.0f, 1000.0f, 1000.0f);
  // a above FcDIV4 = 250, b below 2DIVFc = 0.002, c free both ways, d without a high limit, e
  // just inside and just outside its tolerance.
  std::array<double, 5> values{300.0, 0.001, 7.0, 1e30, 10.004};
  // The return value counts the values that were moved: a from 300 to 250 and b from 0.001 to
  // 0.002. The tolerance lets e pass, and it stays at 10.004 rather than being rounded to 10.
  EXPECT_EQ(c.applyParameterLimits(5, values), 2);
  // CALC marks a side whose limit a calculation has yet to supply. Such a side holds nothing back,
  // so d passes at 1e30.
  EXPECT_THAT(ranges(c),
              ElementsAre("0 to 250", "0.0020 to 1.00", "CALC to CALC", "0 to CALC", "1 to 10"));
  const std::array<double, 5> limited{250.0, 0.002, 7.0, 1e30, 10.004};
  const std::array<int, 5> adjusted{1, 1, 0, 0, 0};
  for (int k = 0; k < 5; ++k) {
    EXPECT_DOUBLE_EQ(c.getLimitedValue(k), limited[k]) << k;
    EXPECT_EQ(c.getResultValue(k), adjusted[k]) << k;
  }
  values[4] = 10.006;
  c.applyParameterLimits(5, values);
  EXPECT_EQ(c.getLimitedValue(4), 10.0);
  EXPECT_EQ(c.getResultValue(4), 1);

  // At 2000 kHz the clock-derived limits move with it.
  c.setClockFrequencies(2000.0f, 2000.0f, 2000.0f, 2000.0f);
  c.applyParameterLimits(5, values);
  EXPECT_EQ(c.getParamLimitA(0), "0 to 500");
  // log10 of 0.001 is a whole -3: five decimals.
  EXPECT_EQ(c.getParamLimitA(1), "0.00100 to 1.00");
}

TEST_F(DoFunctions, ComputedLimitsComeAfterTheCodes) {
  Circuit& c = fixture("calc_limits.amm");
  // Five values come first, then five codes, then the computed limits: 6.5 and 8.25 fill the two
  // open sides of c, and d keeps its CALC.
  interpreter.answer("100 0.5 7 1e30 5 1 2 3 4 5 6.5 8.25");
  EXPECT_THAT(calculate(c), ElementsAre());
  // 1e30 appears with the digits of the nearest double, so it was not narrowed on the way. A float
  // would read 1000000015047466219876688855040.
  EXPECT_THAT(
      interpreter.sources().at(0),
      ::testing::StartsWith(
          "int NumberOfParameters = 5;\ndouble a = 100.000000;\ndouble b = 0.500000;\ndouble c = "
          "7.000000;\ndouble d = 1000000000000000019884624838656.000000;\n"));
  EXPECT_THAT(codesOf(c, 0), ElementsAre(1, 2, 3, 4, 5));
  EXPECT_THAT(ranges(c),
              ElementsAre("0 to 250", "0.0020 to 1.00", "6.50 to 8.25", "0 to CALC", "1  to  10"));
}

TEST_F(DoFunctions, IPmoduleTextHoldsTheValuesAndTheEquations) {
  Circuit& c = place("INT01", "Integrator");
  calculate(c);
  ASSERT_EQ(interpreter.sources().size(), 1u);
  EXPECT_EQ(interpreter.sources()[0],
            "int NumberOfParameters = 2;\ndouble fu = 10.000000;\ndouble temp = 25.000000;\n"
            "double Fc = 1000000.000000;\nint I = 0;\nint J = 0;\n\n" +
                c.getEquations());

  // fu has a computed limit and goes in as given; temp is held to its limit.
  c.setParamValue(0, "500");
  c.setParamValue(1, "200");
  calculate(c);
  const std::string& text = interpreter.sources().at(1);
  EXPECT_NE(text.find("double fu = 500.000000;\n"), std::string::npos) << text;
  EXPECT_NE(text.find("double temp = 105.000000;\n"), std::string::npos) << text;

  // Only finite decimal numbers reach the text.
  for (const char* value : {"nan", "inf", "1e999", "0x10", "abc"}) {
    // A plain strtod would read 0x10 as 16 and give nan or infinity for the three before it. None
    // of that may reach the C text, so these become 0, as abc does.
    c.setParamValue(0, value);
    calculate(c);
    EXPECT_NE(interpreter.sources().back().find("double fu = 0.000000;\n"), std::string::npos)
        << value;
  }
}

TEST_F(DoFunctions, IPmoduleAnswerGivesValuesCodesAndRanges) {
  Circuit& c = scramble(place("INT01", "Integrator"));
  // Blanks, line feeds and tabs all separate words. Two values, five codes and one computed limit
  // make the 8 that this module needs.
  interpreter.answer("9.986 25.0\n16 0 0 0 255\t159.155");
  EXPECT_THAT(calculate(c, true), ElementsAre());
  EXPECT_EQ(returned, " 16   0   0   0 255 - ");
  EXPECT_THAT(valueTexts(c), ElementsAre("9.986", "25.0"));
  EXPECT_THAT(codesOf(c, 0), ElementsAre(16, 0, 0, 0, 255));
  EXPECT_THAT(ranges(c), ElementsAre("0.62 to 159", "-45  to  105"));

  // The next calculation starts from the computed limit: 500 is now beyond it.
  c.setParamValue(0, "500");
  interpreter.answer("159.155 25.0 255 0 0 0 255 159.155");
  calculate(c);
  EXPECT_EQ(c.getResultValue(0), 1);
}

TEST_F(DoFunctions, WrongWordCountShowsTheProblemAndKeepsWhatCame) {
  Circuit& c = scramble(place("INT01", "Integrator"));
  // Words are dealt out in order: 1 and 2 become the values, and the 3 left over cannot make a set
  // of five codes, so the codes stay as they were.
  interpreter.answer("1 2 3");
  EXPECT_THAT(calculate(c, true),
              ElementsAre("Problem: doFunctions:  IPmodule calculations did not return required 8 "
                          "parameters.\n This is what was returned:\n\n1 2 3"));
  EXPECT_THAT(valueTexts(c), ElementsAre("1", "2"));
  EXPECT_THAT(codesOf(c, 0), ElementsAre(99, 99, 99, 99, 99));
  EXPECT_THAT(ranges(c), ElementsAre("0.62 to CALC", "-45  to  105"));
  EXPECT_EQ(returned, " 99  99  99  99  99 - ");

  // Codes without the computed limit are taken; an interpreter failure is a wrong count too.
  interpreter.answer("1 2 3 4 5 6 7");
  interpreter.answer("ERROR");
  calculate(c);
  EXPECT_THAT(codesOf(c, 0), ElementsAre(3, 4, 5, 6, 7));
  // The one word ERROR lands in the first value text, and the second is emptied instead of keeping
  // the 2 of the calculation before.
  EXPECT_EQ(calculate(c).size(), 1u);
  EXPECT_THAT(valueTexts(c), ElementsAre("ERROR", ""));
}

TEST_F(DoFunctions, MacroModuleThroughTheLibrary) {
  Circuit& c = place("G01", "Inverting Gain");
  scramble(c);
  EXPECT_THAT(calculate(c, true), ElementsAre());
  EXPECT_EQ(returned, "");
  EXPECT_THAT(codesOf(c, 0), ElementsAre(20, 20, 255, 0, 255));
  EXPECT_THAT(valueTexts(c), ElementsAre("1.000", "25.0"));
  ASSERT_EQ(c.getResultLineCount(), 3);
  EXPECT_EQ(c.getResultLine(2), "Input Voltage Range:  -2.50 to 2.50 V");
  EXPECT_EQ(c.getResultValue(0), 0);

  c.setParamValue(0, "0.001");
  calculate(c);
  EXPECT_EQ(c.getResultValue(0), 1);
  EXPECT_THAT(codesOf(c, 0), ElementsAre(19, 1, 1, 0, 250));

  // Loaded once: the file name no longer matters.
  setMacroLibraryFileName("libravelin-missing.so");
  c.setParamValue(0, "2");
  EXPECT_THAT(calculate(c), ElementsAre());
  EXPECT_EQ(c.getResultLine(2), "Input Voltage Range:  -1.25 to 1.25 V");
  // The name outlives this test, so it is put back for any later test that binds the library in
  // the same process.
  setMacroLibraryFileName("libravelin.so");
}

TEST_F(DoFunctions, MacroLineProblemsAreShownAndTheLineSkipped) {
  const struct {
    const char* file;
    std::vector<std::string> shown;
    std::array<int, 5> codes;  // of used cell 0, scrambled to 99 before
    std::vector<std::string> values;
  } cases[] = {
      {"calc_unknown_macro.amm", {"info: Function macro_Nope not found"}, {99, 99, 99, 99, 99}, {}},
      {"calc_refused_cell.amm",
       {"info: Cap values invalid.  Bad cell index."},
       {99, 99, 99, 99, 99},
       {}},
      {"calc_misspelt_name.amm",
       {"info: IPmodule Library:  Parameter name 'gian' not found"},
       {19, 1, 1, 0, 250},
       {"0.004", "25.0"}},
      {"calc_short_line.amm",
       {"info: Function  not found"},
       {20, 20, 255, 0, 255},
       {"1.000", "25.0"}},
      {"calc_unused_cell.amm", {}, {99, 99, 99, 99, 99}, {"1.000", "25.0"}},
  };
  // A problem costs only what depends on it. An unknown macro leaves the codes at 99 and gives no
  // values, while a misspelt name is reported and the macro still runs, giving 19 1 1 0 250. The
  // short line shows an empty function name, and the codes still arrive. The unused cell raises no
  // box and yields values, but used cell 0 keeps its 99s.
  for (const auto& test : cases) {
    SCOPED_TRACE(test.file);
    Circuit& c = fixture(test.file);
    scramble(c);
    EXPECT_THAT(calculate(c), ElementsAreArray(test.shown));
    for (const auto& box : boxes) EXPECT_TRUE(box.foreground);
    EXPECT_THAT(codesOf(c, 0), ElementsAreArray(test.codes));
    EXPECT_THAT(valueTexts(c), ElementsAreArray(test.values));
  }
}

// The binding is kept for the process, so each failure runs in a fresh one.
TEST(DoFunctionsBinding, MissingLibraryEndsWithCode1) {
  // In this style the child process starts the test program anew and runs just this test. A plain
  // fork would inherit a library already bound by an earlier test, and bindRunFunction() would
  // then have nothing left to fail on.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // The expected text names libravelin.so although another name was set, so the message does not
  // repeat the name that was tried.
  EXPECT_EXIT(
      {
        setMacroLibraryFileName("libravelin-missing.so");
        bindRunFunction();
      },
      ::testing::ExitedWithCode(1), "Error loading a component file.*libravelin.so, is missing");
}

TEST(DoFunctionsBinding, MissingExportEndsWithCode2) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        setMacroLibraryFileName("libravelin_stub.so");
        bindRunFunction();
      },
      ::testing::ExitedWithCode(2), "Error accessing a component function.*invalid or damaged");
}

}  // namespace
}  // namespace quor
