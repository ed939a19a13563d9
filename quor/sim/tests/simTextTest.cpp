// The C text of an evaluation byte for byte, the reading of its result, parameter values as they
// go into the text, and the value a program sees of each number.

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>

#include "FakeSimEvaluator.h"
#include "quor/sim/engine/SimEngine.h"
#include "quor/sim/engine/simText.h"
#include "quor/sim/testing/SimTestDesign.h"
#include "simTestModules.h"

namespace quor {
namespace {

using testing::FakeSimEvaluator;

std::string sample(const std::string& id) { return testing::sampleModulePath(START_DIR, id); }

// The evaluator returns code 0 and the same text whichever module asks; the plan and the data
// lines are ignored. Modules of one plan therefore share an answer: with "7 -2.5", SIMCNT takes 7
// as its output and G06 takes both numbers. The text is captured by value, because the evaluator
// outlives the temporary string made from a literal.
FakeSimEvaluator answering(const std::string& text) {
  return FakeSimEvaluator([text](const SimModulePlan&, const SimDataLines&) {
    return FakeSimEvaluator::Answer{0, text};
  });
}

// Runs the plan's steps with the samples and returns the texts the evaluator was given.
std::vector<std::string> textsOf(const SimPlan& plan, std::vector<double> samples,
                                 FakeSimEvaluator evaluator) {
  // The evaluator was passed by value, so the texts collect in this function's copy; callers must
  // use the returned vector and not look in their own object.
  SimRunState state = SimRunState::start(plan);
  // Room for one row of probe values per step: steps times probes, which is empty for a plan
  // without probes.
  std::vector<double> probes(static_cast<std::size_t>(plan.stepCount) * plan.probes.size());
  const SimStepsResult r = runSteps(plan, state, samples, plan.stepCount, evaluator, probes);
  // EXPECT and not ASSERT: a gtest ASSERT returns without a value, which does not compile in a
  // function that returns the texts.
  EXPECT_EQ(r.stop, SimStop::Done);
  return evaluator.texts;
}

// The first evaluation of a run: no earlier samples exist, so the _1 to _3 histories are zero,
// PHASE1 is 0 and TZERO is 1. Blank lines and the missing newline of an absent group count too,
// since the comparison covers the whole string.
const char* const G01Golden =
    "//G01 IPmodule code to be interpreted.\n\n"
    "//Data supplied by simulator:\n\n"
    "double gain = 1;\n"
    "double temp = 25;\n"
    "\n"
    "int CA00 = 20;\nint CB00 = 20;\nint CC00 = 255;\nint CD00 = 0;\nint CI00 = 255;\n"
    "\n"
    "double VinA_0 = 0.500000;\n"
    "\n"
    "double VinA_1 = 0.000000;\ndouble VinA_2 = 0.000000;\ndouble VinA_3 = 0.000000;\n"
    "\n"
    "double Vout_1 = 0.000000;\ndouble Vout_2 = 0.000000;\ndouble Vout_3 = 0.000000;\n"
    "\n"
    "int PHASE1 = 0;\nint TZERO = 1;\n"
    "\n"
    "//Equations supplied by IPmodule:\n"
    "double ratio = (double)CC00 / (double)CI00;\n"
    "if (PHASE1 == 1)\n"
    "  printf(\"%f\", -ratio * VinA_0);\n"
    "else\n"
    "  printf(\"%f\", Vout_1);\n";

TEST(SimText, GoldenTexts) {
  {
    SCOPED_TRACE("G01 at its defaults, input 0.5 from a generator");
    testing::SimTestDesign d;
    Circuit& g = d.add(sample("G01"));
    d.connect(g, 0, d.addCell(true));
    // Comparing the whole vector also checks that one module over one step is evaluated exactly
    // once.
    EXPECT_EQ(textsOf(d.plan(0, 1), {0.5}, answering("0")), std::vector<std::string>{G01Golden});
  }
  {
    SCOPED_TRACE("SIMCNT: no inputs, two blank lines after the capacitor group");
    testing::SimTestDesign d;
    d.add(simModule("SIMCNT"));
    EXPECT_EQ(textsOf(d.plan(0, 1), {}, answering("0"))[0],
              "//SIMCNT IPmodule code to be interpreted.\n\n//Data supplied by simulator:\n\n"
              "double gain = 1;\ndouble temp = 25;\n\n"
              "int CA00 = 20;\nint CB00 = 20;\nint CC00 = 255;\nint CD00 = 0;\nint CI00 = 255;\n"
              "\n\n"
              "double Vout_1 = 0.000000;\ndouble Vout_2 = 0.000000;\ndouble Vout_3 = 0.000000;\n"
              "\nint PHASE1 = 0;\nint TZERO = 1;\n\n//Equations supplied by IPmodule:\n"
              "printf(\"%f\", Vout_1 + 1.0);\n");
  }
  {
    SCOPED_TRACE("G06: A from a cell, B from a module; a second output");
    testing::SimTestDesign d;
    Circuit& count = d.add(simModule("SIMCNT"));
    Circuit& sum = d.add(sample("G06"));
    d.connect(sum, 0, d.addCell(true));
    d.connect(sum, 1, count);
    // The source is evaluated before the module that reads it, so texts[1] belongs to G06. The 7
    // that SIMCNT returned appears there as VinB_0 within the same step, while VinB_1 is still
    // zero.
    const std::vector<std::string> texts = textsOf(d.plan(0, 1), {-1.25}, answering("7 -2.5"));
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(texts[1],
              "//G06 IPmodule code to be interpreted.\n\n//Data supplied by simulator:\n\n"
              "double gain1 = 1;\ndouble gain2 = 1;\ndouble temp = 25;\n\n"
              "int CA00 = 0;\nint CB00 = 20;\nint CC00 = 255;\nint CD00 = 0;\nint CI00 = 0;\n\n"
              "int CA01 = 20;\nint CB01 = 20;\nint CC01 = 0;\nint CD01 = 255;\nint CI01 = 255;\n"
              "\n"
              "double VinA_0 = -1.250000;\n\n"
              "double VinA_1 = 0.000000;\ndouble VinA_2 = 0.000000;\ndouble VinA_3 = 0.000000;\n"
              "double VinB_0 = 7.000000;\n\n"
              "double VinB_1 = 0.000000;\ndouble VinB_2 = 0.000000;\ndouble VinB_3 = 0.000000;\n"
              "\n"
              "double Vout_1 = 0.000000;\ndouble Vout_2 = 0.000000;\ndouble Vout_3 = 0.000000;\n"
              "\ndouble V1_1 = 0.000000;\ndouble V1_2 = 0.000000;\ndouble V1_3 = 0.000000;\n"
              "\nint PHASE1 = 0;\nint TZERO = 1;\n\n//Equations supplied by IPmodule:\n"
              "double sum = -((double)CC00 * VinA_0 + (double)CD01 * VinB_0) / (double)CI01;\n"
              "if (PHASE1 == 1)\n"
              "  printf(\"%f %f\", sum, sum);\n"
              "else\n"
              "  printf(\"%f %f\", Vout_1, V1_1);\n");
  }
  {
    SCOPED_TRACE("F07: capacitor names relative to the origin, V1 and V2 histories");
    testing::SimTestDesign d;
    Circuit& f = d.add(sample("F07"));
    d.connect(f, 0, d.addCell(true));
    // Two steps are needed to see histories: the first answer's 0.5, 0.25 and 0.125 move into
    // Vout_1, V1_1 and V2_1 of the second text, where PHASE1 has become 1 and TZERO 0.
    const std::vector<std::string> texts =
        textsOf(d.plan(0, 2), {0.0, 0.0}, answering("0.5 0.25 0.125"));
    ASSERT_EQ(texts.size(), 2u);
    const std::string& second = texts[1];
    EXPECT_NE(second.find("\nint CA00 = 0;\n"), std::string::npos);
    EXPECT_NE(second.find("int CI00 = 0;\n\nint CA01 = 227;\nint CB01 = 57;\nint CC01 = 57;\n"
                          "int CD01 = 0;\nint CI01 = 226;\n\nint CA11 = 24;\nint CB11 = 135;\n"
                          "int CC11 = 17;\nint CD11 = 0;\nint CI11 = 135;\n\n"),
              std::string::npos);
    EXPECT_NE(second.find("double Vout_1 = 0.500000;\ndouble Vout_2 = 0.000000;\n"
                          "double Vout_3 = 0.000000;\n\n"
                          "double V1_1 = 0.250000;\ndouble V1_2 = 0.000000;\n"
                          "double V1_3 = 0.000000;\n\n"
                          "double V2_1 = 0.125000;\ndouble V2_2 = 0.000000;\n"
                          "double V2_3 = 0.000000;\n\nint PHASE1 = 1;\nint TZERO = 0;\n"),
              std::string::npos)
        << second;
  }
}

TEST(SimText, PhaseAndTzeroOverTwoEvaluationsAndALatchedInput) {
  testing::SimTestDesign d;
  Circuit& source = d.add(simModule("SIMCNT"));
  Circuit& latch = d.add(simModule("SIMLAT"));
  d.connect(latch, 0, source);
  FakeSimEvaluator evaluator(testing::testModuleAnswer);
  // Two modules over two steps give four texts in the order source, latch, source, latch. The
  // source prints Vout_1 + 1.0, so it gives 1 in step 0 and 2 in step 1; the last text must still
  // show 1 to prove the latch held its input.
  const std::vector<std::string> texts = textsOf(d.plan(0, 2), {}, evaluator);
  ASSERT_EQ(texts.size(), 4u);
  EXPECT_NE(texts[0].find("int PHASE1 = 0;\nint TZERO = 1;\n"), std::string::npos);
  EXPECT_NE(texts[2].find("int PHASE1 = 1;\nint TZERO = 0;\n"), std::string::npos);
  // The latch kept the source's output of step 0; both newest samples show it.
  EXPECT_NE(texts[3].find("double VinA_0 = 1.000000;\n\ndouble VinA_1 = 1.000000;\n"),
            std::string::npos)
      << texts[3];
}

// The plan is built by hand because its input names both a module and a cell as source. One set of
// VinA lines must come out, with the cell's sample 0.75 as VinA_0. No header, parameters or
// capacitors are set in the plan, and the expected text starts directly at the input lines.
TEST(SimText, TwoSourceKindsGiveOneSetOfLines) {
  SimPlan plan;
  SimModulePlan m;
  m.moduleId = "M";
  m.equations = "x";
  m.inputCount = 1;
  m.inputs[0].sourceModule = 0;
  m.inputs[0].sourceCell = 0;
  m.inputs[0].directInput = 1;
  plan.modules.push_back(m);
  plan.cellCount = 1;
  plan.drivenCells = {0};
  plan.stepCount = 1;
  const std::vector<std::string> texts = textsOf(plan, {0.75}, answering("3"));
  ASSERT_EQ(texts.size(), 1u);
  EXPECT_EQ(texts[0],
            "double VinA_0 = 0.750000;\n\ndouble VinA_1 = 0.000000;\ndouble VinA_2 = 0.000000;\n"
            "double VinA_3 = 0.000000;\n\ndouble Vout_1 = 0.000000;\ndouble Vout_2 = 0.000000;\n"
            "double Vout_3 = 0.000000;\n\nint PHASE1 = 0;\nint TZERO = 1;\n\n"
            "//Equations supplied by IPmodule:\nx");
}

TEST(SimText, ResultNumbers) {
  // A row gives the evaluator's answer, how many numbers the module needs, and how many are
  // counted before reading stops. Surplus numbers are accepted ("1 2 3" for two). Reading ends at
  // the first token that is no plain number, so "inf 2" counts 0 and not 1, and "0x10" is not
  // taken as 16.
  struct Case {
    std::string result;
    int cells;
    int got;  // -1: accepted
  };
  const Case cases[] = {
      {"1 2 3", 2, -1}, {"1", 2, 1},     {"", 1, 0},          {"nan", 1, 0},
      {"0x10", 1, 0},   {"inf 2", 1, 0}, {" \t4.5\n", 1, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.result);
    SimPlan plan;
    SimModulePlan m;
    m.moduleId = "M";
    m.usedCells = c.cells;
    m.equations = "x";
    plan.modules.push_back(m);
    plan.stepCount = 1;
    SimRunState state = SimRunState::start(plan);
    FakeSimEvaluator evaluator = answering(c.result);
    SimFailure failure;
    const bool ok = generateSimCode(plan, state, 0, {}, evaluator, failure);
    if (c.got < 0) {
      EXPECT_TRUE(ok);
      continue;
    }
    EXPECT_FALSE(ok);
    EXPECT_EQ(failure.problem, "During simulation of IPmodule:  M\n\nOnly " +
                                   std::to_string(c.got) + " out of the required " +
                                   std::to_string(c.cells) +
                                   " \nvoltage parameters were returned by the\nsimulation "
                                   "equations:\n\n");
  }
  std::array<double, 20> numbers{};
  ASSERT_EQ(readResultNumbers("1 2 3", numbers), 3);
  EXPECT_EQ(numbers[2], 3.0);
  // A number with letters attached still counts, but reading ends there: 1.5 is taken and the 2
  // behind it is not reached.
  EXPECT_EQ(readResultNumbers("1.5abc 2", numbers), 1);
  EXPECT_EQ(readResultNumbers("-2e-3 +4", numbers), 2);
  EXPECT_EQ(numbers[0], -0.002);
  std::string many;
  for (int i = 0; i < 25; ++i) many += "1 ";
  // The array bounds the reading: of 25 numbers the first 20 are stored and the rest are ignored.
  EXPECT_EQ(readResultNumbers(many, numbers), 20);
}

TEST(SimText, ParameterValuesGoInOnlyAsFiniteNumbers) {
  // The value is parsed and written anew, not copied. This matters for "010", which C would read
  // as octal 8 if it went into the program as typed; it becomes "10".
  const std::pair<const char*, const char*> good[] = {
      {"2", "2"}, {" 2.50 ", "2.5"}, {"1e3", "1000"}, {"010", "10"}, {"-0.004", "-0.004"}};
  for (const auto& [value, text] : good) {
    EXPECT_EQ(parameterValueText(value), std::optional<std::string>(text)) << value;
  }
  // Anything left after the number rejects the value: "2;" would otherwise bring its own semicolon
  // into the program, and "10k" or "1 2" would not be valid C.
  for (const char* value : {"10k", "", "inf", "0x1p3", "nan", "1 2", "2;"}) {
    SCOPED_TRACE(value);
    EXPECT_EQ(parameterValueText(value), std::nullopt);
  }
  // The module's first evaluation fails with the box.
  testing::SimTestDesign d;
  Circuit& g = d.add(sample("G01"));
  d.connect(g, 0, d.addCell(true));
  g.setParamValue(0, "10k");
  const SimPlan plan = d.plan(0, 1);
  SimRunState state = SimRunState::start(plan);
  FakeSimEvaluator evaluator = answering("0");
  const std::vector<double> samples{0.0};
  // The empty probe span fits because the design has no probes.
  const SimStepsResult r = runSteps(plan, state, samples, 1, evaluator, {});
  ASSERT_EQ(r.stop, SimStop::Failure);
  EXPECT_EQ(r.failure.problem,
            "During simulation of IPmodule:  G01\n\nThe value \"10k\" of parameter gain is not a "
            "number.");
  // The value is checked before the text reaches the evaluator, so no program was run.
  EXPECT_TRUE(evaluator.texts.empty());
}

double reference(double v) {
  // The largest double prints 309 digits before the point; with sign, point, six decimals and the
  // terminating zero that is 318 characters, so 400 is enough.
  char text[400];
  std::snprintf(text, sizeof text, "%f", v);
  return std::strtod(text, nullptr);
}

// The random values reach from magnitudes that print as zero up to about 1e12, with a fixed seed
// so that a failure repeats. Bits are compared because == would accept 0.0 for -0.0, which is what
// a tiny negative value reads back as from "-0.000000".
TEST(SimText, QuantizeReadsBackWhatPercentFPrints) {
  std::mt19937_64 random(19);
  std::uniform_real_distribution<double> exponent(-12.0, 12.0);
  std::uniform_real_distribution<double> mantissa(-1.0, 1.0);
  int mismatches = 0;
  for (int i = 0; i < 1'000'000; ++i) {
    const double v = mantissa(random) * std::pow(10.0, exponent(random));
    if (std::bit_cast<std::uint64_t>(quantize(v)) != std::bit_cast<std::uint64_t>(reference(v))) {
      ++mismatches;
    }
  }
  EXPECT_EQ(mismatches, 0);
  // Odd multiples of 1/128 are exact in binary and have a 5 as seventh and last decimal, so they
  // lie halfway between two printable values. Random values hardly ever hit such ties.
  for (int k = -4096; k <= 4096; ++k) {
    const double v = k / 128.0;
    ASSERT_EQ(quantize(v), reference(v)) << k;
  }
  // The tie goes to the even digit: 0.0078125 becomes 0.007812, not 0.007813. appendFixed must
  // round alike, or the text given to a program would differ from the value kept for it.
  EXPECT_EQ(quantize(0.0078125), 0.007812);
  std::string s;
  appendFixed(s, 0.0078125);
  EXPECT_EQ(s, "0.007812");
}

}  // namespace
}  // namespace quor
