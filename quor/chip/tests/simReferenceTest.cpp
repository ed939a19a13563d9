// The sample library's modules simulated through the real worker, against references worked out
// here from each module's realised values (the texts of its calculation), never from the
// simulation itself (suite SimReference).
//
// Every module sits on clock 1 at the master clock (1000 kHz), so each step of the run is a clock
// edge and a module is evaluated at every step: step 0 is its phase 2 (PHASE1 0), step 1 its
// phase 1, and so on.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <complex>
#include <functional>
#include <string>
#include <vector>

#include "chipTestSupport.h"
#include "platform/InterpreterWorker.h"
#include "platform/numbers.h"
#include "platform/paths.h"
#include "quor/chip/testing/ChipGestures.h"
#include "quor/sim/SignalGenerator.h"
#include "quor/sim/WorkerInterpreterClient.h"
#include "quor/sim/testing/RecordingScopeWindow.h"

namespace quor::testing {
namespace {

constexpr const char* INT01 = "(INT01) Integrator";
constexpr const char* SGAIN = "(SGAIN) Script Gain";
constexpr const char* C01 = "(C01) Comparator";
constexpr double Pi = 3.14159265358979323846;
// What a "%f" data line can lose, and then some.
constexpr double Printed = 2e-6;

// A realised value as its text gives it, and half a unit of the text's last decimal.
struct Realised {
  double value = 0;
  double halfUnit = 0;
};

Realised realisedText(const std::string& text) {
  const std::size_t begin = text.find_first_not_of(' ');
  Realised r;
  if (begin == std::string::npos) return r;
  const std::string number = text.substr(begin);
  EXPECT_EQ(platform::parseDouble(number, r.value), number.size()) << "'" << text << "'";
  const std::size_t point = number.find('.');
  const int decimals = point == std::string::npos ? 0 : int(number.size() - point - 1);
  r.halfUnit = 0.5 * std::pow(10.0, -decimals);
  return r;
}

SignalGenerator wave(int kind, double amplitude, double kHz, double offset = 0) {
  SignalGenerator g;
  g.kind = kind;
  g.amplitude = amplitude;
  g.frequency = kHz;
  g.offset = offset;
  return g;
}

SignalGenerator dc(double volts) { return wave(SignalGenerator::Sine, 0, 1, volts); }

// The amplitude of the component at f (Hz) of samples[from..] taken every step seconds: a least
// squares fit of a sine, a cosine and a constant.
double amplitudeAt(const std::vector<double>& samples, double f, std::size_t from, double step) {
  std::array<std::array<double, 4>, 3> m{};
  for (std::size_t k = from; k < samples.size(); ++k) {
    const double w = 2 * Pi * f * static_cast<double>(k) * step;
    const std::array<double, 3> basis{std::sin(w), std::cos(w), 1.0};
    for (int i = 0; i < 3; ++i) {
      for (int j = 0; j < 3; ++j) m[i][j] += basis[i] * basis[j];
      m[i][3] += basis[i] * samples[k];
    }
  }
  for (int i = 0; i < 3; ++i) {
    for (int r = 0; r < 3; ++r) {
      if (r == i) continue;
      const double factor = m[r][i] / m[i][i];
      for (int c = i; c < 4; ++c) m[r][c] -= factor * m[i][c];
    }
  }
  return std::hypot(m[0][3] / m[0][0], m[1][3] / m[1][1]);
}

// One design on a chip of its own: modules placed and calculated, generators, probes, a run.
class Design {
 public:
  Design() { bench.canvas.setInterpreterClient(&client); }

  ChipModel& chip() { return bench.chip(); }

  ChipParts& parts() { return bench.parts(); }

  // The entry placed with its reference cell at (column, row), its parameters set and calculated
  // as the parameters dialog's OK does.
  Circuit* module(const char* entry, const std::vector<std::string>& parameters, int column = 2,
                  int row = 2) {
    Circuit* c = bench.placeAt(Library, entry, column, row);
    if (c == nullptr) return nullptr;
    for (std::size_t k = 0; k < parameters.size(); ++k)
      c->setParamValue(static_cast<int>(k), parameters[k]);
    const platform::CurrentDirectoryGuard current(START_DIR);
    EXPECT_EQ(c->doFunctions(false), "");
    return c;
  }

  DevicePoint in(const Circuit* c, int port = 0) { return e.in(c, port); }
  DevicePoint out(const Circuit* c) { return e.out(c); }
  void wire(DevicePoint a, DevicePoint b) {
    const std::size_t before = parts().design.wires().size();
    e.wire(a, b);
    chip().cancelMode();
    EXPECT_EQ(parts().design.wires().size(), before + 1) << e.lastRule();
  }
  // A generator on pin 1 of the I/O cell, wired to the point; the pin as a node to probe.
  DevicePoint drive(const std::string& ioCell, const SignalGenerator& settings, DevicePoint to) {
    const DevicePoint pin = bench.pinPt(ioCell, 1);
    wire(pin, to);
    bench.ui.answerSignalGenerator([settings](SignalGenerator& g) {
      g = settings;
      return true;
    });
    chip().createSignalGenerator();
    e.move(pin);
    e.click(pin);
    return pin;
  }
  // A probe on the next free channel.
  void probe(DevicePoint p) {
    chip().createOscilloscopeProbe();
    e.move(p);
    e.click(p);
  }
  void run(double stop) {
    parts().simulation->runSettings().startTime = 0;
    parts().simulation->runSettings().stopTime = stop;
    parts().simulation->runSettings().batchSteps = 0;
    chip().beginSimulation();
    for (const auto& box : bench.sink.shown()) ADD_FAILURE() << box.caption << ": " << box.text;
  }
  const std::vector<double>& samples(int channel) { return bench.ui.lastScope()->samples(channel); }
  double step() { return parts().simulation->runSettings().timeStep; }

  ChipBench bench;
  ChipGestures e{bench};
  WorkerInterpreterClient client{platform::InterpreterWorker::process(),
                                 bench.canvas.getWindowHandle()};
};

Realised realised(const Circuit& c, int k) { return realisedText(c.getResultText(k)); }

// The number after the label in one of the module's result lines.
double resultNumber(const Circuit& c, const std::string& label) {
  for (int k = 0; k < c.getResultLineCount(); ++k) {
    const std::string line = c.getResultLine(k);
    if (line.rfind(label, 0) == 0) return realisedText(line.substr(label.size())).value;
  }
  ADD_FAILURE() << "no result line " << label;
  return 0;
}

// A module without memory: in phase 1 its output is the reference of that step's inputs, in
// phase 2 it holds what it had.
void expectSampledAndHeld(const std::vector<double>& out, const std::vector<double>& a,
                          const std::vector<double>& b,
                          const std::function<double(double, double)>& reference,
                          const std::function<double(double, double)>& tolerance) {
  ASSERT_GT(out.size(), 2u);
  ASSERT_EQ(a.size(), out.size());
  ASSERT_TRUE(b.empty() || b.size() == out.size());
  EXPECT_EQ(out[0], 0.0) << "the first evaluation is phase 2 and holds the reset output";
  for (std::size_t k = 1; k < out.size(); ++k) {
    const double vb = b.empty() ? 0.0 : b[k];
    if (k % 2 == 1) {
      ASSERT_NEAR(out[k], reference(a[k], vb), tolerance(a[k], vb)) << "phase 1, step " << k;
    } else {
      ASSERT_EQ(out[k], out[k - 1]) << "phase 2, step " << k;
    }
  }
}

TEST(SimReference, StagesGiveTheirRealisedGainAndSignInPhaseOneAndHoldInPhaseTwo) {
  using Gains = std::array<Realised, 2>;
  struct Row {
    const char* name;
    const char* entry;
    std::vector<std::string> parameters;
    // The inverting gains of inputs A and B from the realised values; none for the comparator.
    std::function<Gains(const Circuit&)> gains;
  };
  const auto first = [](const Circuit& c) { return Gains{realised(c, 0), Realised{}}; };
  const Row rows[] = {
      {"G01 at 0.7", G01, {"0.7", "25"}, first},
      {"SGAIN at 3.3", SGAIN, {"3.3", "25"}, first},
      {"RAW01: CC over CI",
       RAW01,
       {"30", "20", "60", "40", "80"},
       [](const Circuit& c) {
         return Gains{Realised{realised(c, 2).value / realised(c, 4).value, 0.0}, Realised{}};
       }},
      {"G06 at 1.5 and 0.5",
       G06,
       {"1.5", "0.5", "25"},
       [](const Circuit& c) {
         return Gains{realised(c, 0), realised(c, 1)};
       }},
      // Against ground: +2.5 V above, -2.5 V below. The input's offset keeps the threshold away
      // from the wave's middle.
      {"C01", C01, {"25"}, {}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    Design d;
    Circuit* c = d.module(row.entry, row.parameters);
    ASSERT_NE(c, nullptr);
    const bool comparator = !row.gains;
    const SignalGenerator a = comparator ? wave(SignalGenerator::Triangle, 1.0, 3, 0.3)
                                         : wave(SignalGenerator::Sine, 1.0, 3);
    d.probe(d.drive("LC", a, d.in(c)));
    d.probe(d.out(c));
    const bool twoInputs = c->getInputCount() == 2;
    if (twoInputs) d.probe(d.drive("LB", wave(SignalGenerator::Triangle, 0.5, 7), d.in(c, 1)));
    d.run(0.0002);
    const std::vector<double> none;
    const std::vector<double>& b = twoInputs ? d.samples(3) : none;
    if (comparator) {
      expectSampledAndHeld(
          d.samples(2), d.samples(1), b, [](double va, double) { return va > 0 ? 2.5 : -2.5; },
          [](double, double) { return Printed; });
      continue;
    }
    const Gains g = row.gains(*c);
    EXPECT_GT(g[0].value, 0.0);
    expectSampledAndHeld(
        d.samples(2), d.samples(1), b,
        [&](double va, double vb) { return -(g[0].value * va + g[1].value * vb); },
        [&](double va, double vb) {
          return Printed + g[0].halfUnit * std::abs(va) + g[1].halfUnit * std::abs(vb);
        });
  }
}

TEST(SimReference, AChainGivesTheSameSamplesInEitherPlacementOrder) {
  Design d;
  // Rows 2 and 3 hold the same chain of two G01 with the same input; row 3's downstream stage is
  // placed first.
  Circuit* up2 = d.module(G01, {"2", "25"}, 2, 2);
  Circuit* down2 = d.module(G01, {"0.7", "25"}, 3, 2);
  Circuit* down3 = d.module(G01, {"0.7", "25"}, 3, 3);
  Circuit* up3 = d.module(G01, {"2", "25"}, 2, 3);
  ASSERT_TRUE(up2 && down2 && down3 && up3);
  d.wire(d.out(up2), d.in(down2));
  d.wire(d.out(up3), d.in(down3));
  const SignalGenerator sine = wave(SignalGenerator::Sine, 1.0, 3);
  d.probe(d.drive("LC", sine, d.in(up2)));
  d.probe(d.drive("LB", sine, d.in(up3)));
  d.probe(d.out(down2));
  d.probe(d.out(down3));
  d.run(0.0002);
  ASSERT_EQ(d.samples(1), d.samples(2));
  EXPECT_EQ(d.samples(3), d.samples(4));
  // Two inverting stages sampling in the same phase: the input's sample of that step, amplified.
  const Realised g1 = realised(*up2, 0);
  const Realised g2 = realised(*down2, 0);
  for (int channel : {3, 4}) {
    SCOPED_TRACE(channel);
    expectSampledAndHeld(
        d.samples(channel), d.samples(1), {},
        [&](double v, double) { return g1.value * g2.value * v; },
        [&](double v, double) {
          return 2 * Printed + (g1.halfUnit * g2.value + g2.halfUnit * g1.value) * std::abs(v);
        });
  }
}

TEST(SimReference, TheIntegratorRampsAtItsRealisedUnityGainFrequency) {
  constexpr double Vin = 0.1;
  for (const char* fu : {"10", "20"}) {
    SCOPED_TRACE(std::string("fu ") + fu);
    Design d;
    Circuit* c = d.module(INT01, {fu, "25"});
    ASSERT_NE(c, nullptr);
    d.drive("LC", dc(Vin), d.in(c));
    d.probe(d.out(c));
    d.run(0.0001);
    const std::vector<double>& out = d.samples(1);
    ASSERT_EQ(out.size(), 200u);
    // An ideal inverting integrator: dVout/dt = -2 pi fu Vin.
    const double slope = -2 * Pi * realised(*c, 0).value * 1000.0 * Vin;
    const double measured = (out[190] - out[10]) / (180 * d.step());
    EXPECT_NEAR(measured / slope, 1.0, 0.01) << measured << " V/s";
    // The figure a user reads off at the end of the run.
    const double t = 199 * d.step();
    EXPECT_NEAR(out[199] / (slope * t), 1.0, 0.02) << out[199] << " V at " << t << " s";
  }
}

// The notch of F07's realised values (f0 in kHz) as the ideal discrete filter: the analog notch
// (K2 s^2 + G w0^2) / (s^2 + s w0 / Q + w0^2) through the bilinear transform prewarped at f0,
// which is the analog response at the warped frequency tan(pi f / fs) / tan(pi f0 / fs) of f0.
struct Notch {
  double f0;
  double G;
  double K2;
  double Q;
  double gainAt(double f, double fs) const {
    const double x = std::tan(Pi * f / fs) / std::tan(Pi * f0 / fs);
    return std::abs((-K2 * x * x + G) / std::complex<double>(1 - x * x, x / Q));
  }
  double notchFrequency() const { return std::sqrt(G / K2) * f0; }
};

Notch realisedNotch(const Circuit& c) {
  return {realised(c, 0).value, realised(c, 1).value, realised(c, 2).value, realised(c, 3).value};
}

// F07's gain at f kHz, with its parameters, driven by a 0.5 V sine for the time given. It takes
// its input and updates in phase 2, on the even steps, so the ratio is taken on those alone: the
// filter's own samples, at its clock, without the hold between them.
double simulatedNotch(const std::vector<std::string>& parameters, double f, double seconds) {
  Design d;
  Circuit* c = d.module(F07, parameters);
  if (c == nullptr) {
    ADD_FAILURE() << "no F07";
    return 0;
  }
  d.probe(d.drive("LC", wave(SignalGenerator::Sine, 0.5, f), d.in(c)));
  d.probe(d.out(c));
  d.run(seconds);
  std::array<std::vector<double>, 2> updates;
  for (int channel : {1, 2}) {
    const std::vector<double>& all = d.samples(channel);
    for (std::size_t k = 0; k < all.size(); k += 2) updates[channel - 1].push_back(all[k]);
  }
  // From 0.1 ms on, some ten time constants of its slowest poles later.
  const std::size_t from = 100;
  const double period = 2 * d.step();
  return amplitudeAt(updates[1], f * 1000, from, period) /
         amplitudeAt(updates[0], f * 1000, from, period);
}

TEST(SimReference, TheNotchIsTheBilinearNotchOfItsRealisedValues) {
  constexpr double Fs = 1000.0;  // kHz, the clock it samples at
  struct Row {
    const char* name;
    std::vector<std::string> parameters;
    std::vector<double> times;  // frequencies, times its f0
  };
  const Row rows[] = {
      {"defaults", {"20", "1", "1", "0.707", "25"}, {0.5, 1.5, 2, 5}},
      {"f0 near the top", {"90", "1", "1", "0.707", "25"}, {0.5, 2, 5}},
      {"high-frequency gain far below the low", {"90", "20", "0.004", "0.5", "25"}, {5}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    Design calculated;
    const Circuit* notch = calculated.module(F07, row.parameters);
    ASSERT_NE(notch, nullptr);
    const Notch ideal = realisedNotch(*notch);
    // The module's own notch line agrees, as far as the texts' decimals go.
    const double notchLine = resultNumber(*notch, "NotchFreq [kHz]:");
    ASSERT_NEAR(ideal.notchFrequency(), notchLine, 0.005 * notchLine);
    // Its depth, where the ideal gain is zero below the clock's Nyquist frequency.
    if (ideal.notchFrequency() < Fs / 2) {
      EXPECT_LT(simulatedNotch(row.parameters, ideal.notchFrequency(), 0.0005), 0.002);
    }
    for (double times : row.times) {
      const double f = times * ideal.f0;
      SCOPED_TRACE(std::to_string(f) + " kHz");
      EXPECT_NEAR(simulatedNotch(row.parameters, f, 0.0005), ideal.gainAt(f, Fs),
                  0.02 * ideal.gainAt(f, Fs));
    }
  }
}

}  // namespace
}  // namespace quor::testing
