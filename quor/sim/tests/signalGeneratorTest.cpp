// The signal generator's waveforms and its settings rules.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "platform/testing/recordingMessageSink.h"
#include "quor/sim/SignalGenerator.h"

namespace quor {
namespace {

// Checks the signal generator's waveforms and the rules of its settings. This helper builds a
// generator for one kind, and signalValueAt then gives its value at a time in seconds, while
// frequency is in kHz and impulse time in ms. The closed formulas for square and triangle are
// compared with step-by-step walks over the periods. The remaining tests go through the field
// rules, the cancel question and a wave interpolated from data points.
SignalGenerator generator(int kind, double a, double f, double o = 0.0, double phase = 0.0,
                          double duty = 50.0) {
  SignalGenerator g;
  g.kind = kind;
  g.amplitude = a;
  g.frequency = f;
  g.offset = o;
  g.phase = phase;
  g.dutyCycle = duty;
  return g;
}

TEST(SignalGenerator, SquareBoundaryBelongsToTheHalfPeriodItEnds) {
  auto g = generator(SignalGenerator::Square, 1, 1);
  const struct {
    double t;
    double v;
  } cases[] = {{0, -1},       {0.00025, 1}, {0.0005, 1}, {0.0005000001, -1},
               {0.00075, -1}, {0.001, -1},  {0.00125, 1}};
  // At 1 kHz and 50 % the high half ends at 0.0005 s, which still reads 1, and a moment later it
  // is -1. Time 0 reads -1 because it counts as the end of the low half before it.
  for (const auto& c : cases) EXPECT_EQ(g.signalValueAt(c.t), c.v) << c.t;
}

TEST(SignalGenerator, SineSawtoothAndTriangle) {
  auto sine = generator(SignalGenerator::Sine, 1.5, 1, 0.25, 90);
  // A phase of 90 degrees starts the sine at its peak: 1.5 + 0.25.
  EXPECT_DOUBLE_EQ(sine.signalValueAt(0), 1.75);
  // Sawtooth at x = p f = 1 and 1.5 (f 1 kHz, phase 0 shifts p by one period).
  auto saw = generator(SignalGenerator::Sawtooth, 1.5, 1, 0.25);
  // The end of a period still belongs to it, so the sawtooth is at its top, 1.5 + 0.25, and has
  // not yet dropped. Half a period on it passes its middle, which leaves the offset alone.
  EXPECT_NEAR(saw.signalValueAt(0), 1.75, 1e-9);
  EXPECT_NEAR(saw.signalValueAt(0.0005), 0.25, 1e-9);
  auto tri = generator(SignalGenerator::Triangle, 1.5, 1, 0.25);
  EXPECT_NEAR(tri.signalValueAt(0), 0.25, 1e-9);
  // The triangle starts at the offset, peaks after a quarter period and reaches its lowest value,
  // -1.5 + 0.25, after three quarters.
  EXPECT_NEAR(tri.signalValueAt(0.00025), 1.75, 1e-9);
  EXPECT_NEAR(tri.signalValueAt(0.00075), -1.25, 1e-9);
  // No kind, or one unknown, gives 0.
  for (int kind : {6, 7, -1}) EXPECT_EQ(generator(kind, 1, 1, 1).signalValueAt(0.3), 0.0);
}

TEST(SignalGenerator, ImpulseFiresOncePerRun) {
  auto g = generator(SignalGenerator::Impulse, 2, 1, 1);
  g.impulseTime = 0;
  // The value is the bare amplitude; the offset of 1 is neither added here nor left standing after
  // the pulse.
  EXPECT_EQ(g.signalValueAt(0), 2);
  EXPECT_EQ(g.signalValueAt(5e-7), 0);
  EXPECT_EQ(g.signalValueAt(1e-6), 0);
  // Going back to time 0 arms the impulse again, so one generator can serve several runs without
  // being rebuilt.
  EXPECT_EQ(g.signalValueAt(0), 2);  // the next run
  // Between two steps: fires at the first step past it.
  g.impulseTime = 0.0012;
  std::vector<double> values;
  for (int k = 0; k < 6; ++k) values.push_back(g.signalValueAt(k * 5e-7));
  // The impulse is due at 1.2 us and the steps are 0.5 us apart, so it fires at 1.5 us, the fourth
  // value, and not again.
  EXPECT_EQ(values, (std::vector<double>{0, 0, 0, 2, 0, 0}));
}

// The walks as they stand, the reference for the entry one period before p.
double squareLoop(double p, double f, double d) {
  double n = 1;
  double b = d / (f * 100);
  bool first = true;
  // The first bound is compared exactly, the later ones with a margin of 1e-10. A closed formula
  // has to keep this difference to agree right at the boundaries.
  while (first ? p > b : p > b + 1e-10) {
    first = false;
    // Odd n moves the bound to the end of a period, even n to the end of the next high part. With
    // f 1 and d 50 the bounds run 0.5, 1, 1.5; p = 0.7 stops at 1 with n = 2 and gives -1, p = 1.2
    // stops at 1.5 with n = 3 and gives 1.
    b = std::fmod(n, 2) != 0 ? (n + 1) / (2 * f) : n / (2 * f) + d / (100 * f);
    n += 1;
  }
  return std::fmod(n - 1, 2) == 0 ? 1.0 : -1.0;
}

double triangleLoop(double p, double f, double a) {
  // k counts the turning points passed. With f 1 and a 1, p = 0.5 has passed the peak at 0.25, so
  // k is 1 and the value is -(2 - 2) = 0; at 0.75 it is -(3 - 2) = -1.
  double k = 0;
  while (p > (2 * k + 1) / (4 * f)) k += 1;
  return (std::fmod(k, 2) == 0 ? 1.0 : -1.0) * (4 * a * f * p - 2 * k * a);
}

TEST(SignalGenerator, ClosedFormEqualsTheWalk) {
  // The fixed seed makes a failing value come back on the next run.
  std::mt19937_64 random(20);
  for (double f : {0.001, 1.0, 333.3, 1e5}) {
    // Duty cycles of 0 and 100 leave one part of the period with no length, so two boundaries
    // coincide.
    for (double d : {0.0, 25.0, 50.0, 100.0}) {
      for (double phase : {-720.0, -90.0, 0.0, 45.0}) {
        // Adding 360 keeps the shift positive for negative phases: -90 becomes 270 degrees, 0.75
        // of a period, and 0 becomes one whole period.
        const double shift = (std::fmod(phase, 360) + 360) * 0.002777777777777778 / f;
        std::vector<double> ps;
        // Boundaries of the first periods and of periods far on, each with its neighbours.
        for (double j : {0.0, 1.0, 2.0, 3.0, 7.0, 40.0, 401.0}) {
          for (double b : {j / f, j / f + d / (100 * f), (2 * j + 1) / (4 * f)}) {
            // Nine values a boundary: the boundary itself, both edges of the 1e-10 margin, and the
            // next double below and above each of these.
            for (double q : {b, b + 1e-10, b - 1e-10})
              ps.insert(ps.end(), {q, std::nextafter(q, 0.0), std::nextafter(q, 1e300)});
          }
        }
        std::uniform_real_distribution<double> span(0, 500 / f);
        for (int i = 0; i < 50; ++i) ps.push_back(shift + span(random));
        for (double p : ps) {
          // The comparison is exact on purpose of the boundary values: a result that differs in
          // the last bit counts as a failure.
          ASSERT_EQ(squareWaveSign(p, f, d), squareLoop(p, f, d)) << f << " " << d << " " << p;
          ASSERT_EQ(triangleWaveValue(p, f, 1.25), triangleLoop(p, f, 1.25)) << f << " " << p;
        }
      }
    }
  }
}

TEST(SignalGenerator, FieldRules) {
  using F = SignalGenerator::Fields;
  const F periodic{.amplitude = true, .frequencyOffset = true, .phase = true};
  const struct {
    int kind;
    F fields;
  } cases[] = {
      {0, {.dataFile = true}},
      {1, {.amplitude = true, .impulseTime = true}},
      {2, periodic},
      {3, periodic},
      {4, {.amplitude = true, .frequencyOffset = true, .dutyCycle = true, .phase = true}},
      {5, periodic},
      {6, {}},
  };
  // Members left out of an initializer keep their defaults, so a field enabled by mistake fails as
  // surely as a missing one.
  for (const auto& c : cases) EXPECT_EQ(SignalGenerator::fieldsFor(c.kind), c.fields) << c.kind;

  SignalGenerator g;
  EXPECT_EQ(g.kind, SignalGenerator::Sine);
  EXPECT_TRUE(g.doneEnabled());
  g.pressKind(SignalGenerator::Arbitrary);
  EXPECT_EQ(g.kind, SignalGenerator::Arbitrary);
  EXPECT_FALSE(g.doneEnabled());  // no file yet
  // The file name alone enables Done; no wave data has been set at this point.
  g.dataFileName = "a.amw";
  EXPECT_TRUE(g.doneEnabled());
  g.pressKind(SignalGenerator::Arbitrary);  // pressed again: none
  EXPECT_EQ(g.kind, SignalGenerator::None);
  EXPECT_FALSE(g.doneEnabled());
  g.init();
  EXPECT_EQ(g.kind, SignalGenerator::Sine);
}

TEST(SignalGenerator, FocusLossKeepsThePreviousValueOutOfRange) {
  SignalGenerator g;
  std::optional<FieldRange> range;
  // Stands in for the user's entry: it notes the range it was offered and returns no value, which
  // leaveField must treat as a refusal.
  const auto refuse = [&](const FieldRule& rule) -> std::optional<double> {
    range = rule.range;
    return std::nullopt;
  };
  EXPECT_FALSE(g.leaveField(SignalGenerator::Field::Frequency, refuse));
  EXPECT_EQ(g.frequency, 20.0);
  ASSERT_TRUE(range.has_value());
  EXPECT_EQ(range->low, 0.001);
  EXPECT_EQ(range->high, 100000.0);
  EXPECT_TRUE(g.leaveField(SignalGenerator::Field::Offset,
                           [](const FieldRule&) -> std::optional<double> { return -2.0; }));
  EXPECT_EQ(g.offset, -2.0);
  // With no kind chosen leaveField succeeds although the callback would refuse, and the amplitude
  // keeps its default.
  g.kind = SignalGenerator::None;  // nothing is checked
  EXPECT_TRUE(g.leaveField(SignalGenerator::Field::Amplitude, refuse));
  EXPECT_EQ(g.amplitude, 1.0);
}

// No number field takes what is no finite number: the ranged ones refuse it by their range, the
// phase, which has none, by name; every finite phase is taken.
TEST(SignalGenerator, NoFieldTakesWhatIsNoFiniteNumber) {
  using F = SignalGenerator::Field;
  const double inf = std::numeric_limits<double>::infinity();
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const struct {
    F field;
    std::string refusal;
  } fields[] = {
      {F::Amplitude, "Please enter a number between -2.5 and 2.5."},
      {F::Offset, "Please enter a number between -2.5 and 2.5."},
      {F::Frequency, "Please enter a number between 0.001 and 100000."},
      {F::ImpulseTime, "Please enter a number between 0 and 10000."},
      {F::DutyCycle, "Please enter a number between 0 and 100."},
      {F::Phase, "Please enter a finite number for the Phase."},
  };
  for (const auto& f : fields) {
    const FieldRule rule = SignalGenerator::ruleOf(f.field);
    // NaN compares false with both limits, so a test for "below low or above high" alone would let
    // it through.
    for (double value : {inf, -inf, nan}) {
      SCOPED_TRACE(f.refusal + " " + std::to_string(value));
      EXPECT_EQ(rule.refusal(value), f.refusal);
    }
  }
  for (double phase : {0.0, -720.5, 1e300, -1e300, 5e-324}) {
    SCOPED_TRACE(phase);
    EXPECT_EQ(SignalGenerator::ruleOf(F::Phase).refusal(phase), std::nullopt);
    SignalGenerator g;
    g.phase = phase;
    EXPECT_TRUE(std::isfinite(g.signalValueAt(0.0001)));
  }
}

TEST(SignalGenerator, CancelAsksFirstAndReopensOnTheSine) {
  // The sink hands out its answers in order, so the first cancel meets No and changes nothing, and
  // the second meets Yes and clears the kind.
  platform::testing::ScopedRecordingSink sink{platform::AnswerNo, platform::AnswerYes};
  SignalGenerator g;
  g.kind = SignalGenerator::Square;
  EXPECT_FALSE(g.cancel(platform::MessageOwner::none()));
  EXPECT_EQ(g.kind, SignalGenerator::Square);
  EXPECT_TRUE(g.cancel(platform::MessageOwner::none()));
  EXPECT_EQ(g.kind, SignalGenerator::None);
  ASSERT_EQ(sink.shown().size(), 2u);
  EXPECT_EQ(sink.shown()[0].caption, "Warning");
  EXPECT_EQ(sink.shown()[0].text,
            "Signal generator will not be created!\n\nAre you sure you want to abort the\n"
            "signal generator control?");
  EXPECT_EQ(sink.shown()[0].icon, platform::MessageIcon::Warning);
  EXPECT_EQ(sink.shown()[0].buttons, platform::MessageButtons::YesNo);
  g.init();
  EXPECT_EQ(g.kind, SignalGenerator::Sine);
}

TEST(SignalGenerator, ArbitraryWaveInterpolates) {
  SignalGenerator g;
  g.kind = SignalGenerator::Arbitrary;
  g.amplitude = 2;  // neither amplitude nor offset applies
  g.offset = 1;
  g.setWaveData({{0, 0}, {1, 1}, {3, -1}});
  std::vector<double> values;
  // Points are pairs of time in ms and value. 2 ms lies halfway between 1 and -1, 5 ms holds the
  // last value, and the repeated 0.5 checks that time may go backwards.
  for (double tMs : {0.5, 2.0, 5.0, 0.5}) values.push_back(g.signalValueAt(tMs / 1000));
  EXPECT_EQ(values, (std::vector<double>{0.5, 0, -1, 0.5}));
  // A single point gives its value before its own time too.
  g.setWaveData({{1, 0.75}});
  EXPECT_EQ(g.signalValueAt(0.0005), 0.75);
  // Two points at the same time form a jump: the later one counts, and no slope is taken over a
  // width of zero.
  g.setWaveData({{1, 0.5}, {1, -0.5}, {2, 1}});
  EXPECT_EQ(g.signalValueAt(0.001), -0.5);
}

}  // namespace
}  // namespace quor
