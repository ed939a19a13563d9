// The responses of the 32 benchmark designs against values saved from the plain evaluation (every
// section's phase through its own atan2): the amplitude bit for bit, the phase within 1e-12 of
// its value and the group delay within what such a change of the two phases it is taken from
// allows. A delay is the difference of two phases of hundreds of degrees over a step of as little
// as a thousandth of a degree, so a rounding of the phases moves it far more than 1e-12 of itself.
// SIEVRA_SAVE_RESPONSES=<file> writes the saved values instead of comparing.

#include <gtest/gtest.h>

#include <algorithm>
#include <cinttypes>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "designSpec.h"
#include "sievra/design/designPipeline.h"

namespace sievra::design {
namespace {

// Phase and delay are saved at every eighth point, and summed over all of them so that a fault at
// a single point (a turn lost in a phase) shows as well.
constexpr std::size_t SavedStep = 8;
constexpr double PhaseTolerance = 1e-12;
constexpr double DegreesPerRadian = 57.295779513082195;

double sumOfMagnitudes(const std::vector<double>& values) {
  double sum = 0.0;
  for (double value : values) sum += std::fabs(value);
  return sum;
}

// What a change of 1e-12 of both phases does to the delay between points i - 1 and i.
double delayTolerance(const ResponseArrays& a, std::size_t i) {
  if (i == 0) return 0.0;
  double phases = std::fabs(a.phase[i]) + std::fabs(a.phase[i - 1]);
  return PhaseTolerance * phases / DegreesPerRadian * 1000.0 / (a.omega[i] - a.omega[i - 1]);
}

std::uint64_t bitsHash(const std::vector<double>& values) {
  std::uint64_t hash = 14695981039346656037ull;
  for (double value : values) {
    unsigned char bytes[sizeof value];
    std::memcpy(bytes, &value, sizeof value);
    for (unsigned char b : bytes) hash = (hash ^ b) * 1099511628211ull;
  }
  return hash;
}

std::vector<ResponseArrays> designAll() {
  std::ifstream in(SPECS_FILE);
  EXPECT_TRUE(in) << SPECS_FILE;
  std::vector<ResponseArrays> responses;
  std::string line;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    std::optional<FilterRequirements> r = parseDesignSpec(line);
    EXPECT_TRUE(r) << line;
    if (!r) continue;
    PipelineResult result = runPipeline(*r);
    EXPECT_EQ(result.status, DesignStatus::Ok) << line;
    responses.push_back(result.response);
  }
  EXPECT_EQ(responses.size(), 32u);
  return responses;
}

void expectClose(double actual, double saved, double tolerance, const char* what,
                 std::size_t design, std::size_t i) {
  EXPECT_LE(std::fabs(actual - saved), tolerance) << what << " of design " << design << " at point "
                                                  << i << ": " << actual << " against " << saved;
}

TEST(ResponseGolden, TheBenchmarkDesignsKeepTheirSavedResponses) {
  std::vector<ResponseArrays> responses = designAll();
  if (const char* path = std::getenv("SIEVRA_SAVE_RESPONSES")) {
    std::FILE* out = std::fopen(path, "w");
    ASSERT_TRUE(out);
    std::fprintf(out,
                 "# design index, points, hashes of the amplitude and dB bits, min delay, sums of "
                 "the magnitudes of phase and delay\n");
    std::fprintf(out, "# then every %zuth point: index, phase (degrees), group delay (ms)\n",
                 SavedStep);
    for (std::size_t d = 0; d < responses.size(); ++d) {
      const ResponseArrays& a = responses[d];
      std::fprintf(out, "design %zu %zu %016" PRIx64 " %016" PRIx64 " %.17g %.17g %.17g\n", d,
                   a.omega.size(), bitsHash(a.amplitude), bitsHash(a.amplitudeDb), a.minGroupDelay,
                   sumOfMagnitudes(a.phase), sumOfMagnitudes(a.groupDelay));
      for (std::size_t i = 0; i < a.omega.size(); i += SavedStep)
        std::fprintf(out, "%zu %.17g %.17g\n", i, a.phase[i], a.groupDelay[i]);
    }
    std::fclose(out);
    GTEST_SKIP() << "saved to " << path;
  }

  std::ifstream in(SAVED_RESPONSES);
  ASSERT_TRUE(in) << SAVED_RESPONSES;
  std::string line;
  std::size_t design = 0;
  std::size_t compared = 0;
  const ResponseArrays* a = nullptr;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    std::istringstream fields(line);
    if (line.rfind("design ", 0) == 0) {
      std::string word, amplitudeHash, dbHash;
      std::size_t points = 0;
      double minDelay = 0.0, phaseSum = 0.0, delaySum = 0.0;
      fields >> word >> design >> points >> amplitudeHash >> dbHash >> minDelay >> phaseSum >>
          delaySum;
      ASSERT_LT(design, responses.size());
      a = &responses[design];
      ASSERT_EQ(a->omega.size(), points);
      char hash[17];
      std::snprintf(hash, sizeof hash, "%016" PRIx64, bitsHash(a->amplitude));
      EXPECT_EQ(hash, amplitudeHash) << "amplitude of design " << design;
      std::snprintf(hash, sizeof hash, "%016" PRIx64, bitsHash(a->amplitudeDb));
      EXPECT_EQ(hash, dbHash) << "dB of design " << design;
      double minDelayTolerance = 0.0, delaySumTolerance = 0.0;
      for (std::size_t i = 0; i < points; ++i) {
        minDelayTolerance = std::max(minDelayTolerance, delayTolerance(*a, i));
        delaySumTolerance += delayTolerance(*a, i);
      }
      expectClose(a->minGroupDelay, minDelay, minDelayTolerance, "min delay", design, 0);
      expectClose(sumOfMagnitudes(a->phase), phaseSum, PhaseTolerance * phaseSum, "phase sum",
                  design, 0);
      expectClose(sumOfMagnitudes(a->groupDelay), delaySum, delaySumTolerance, "delay sum", design,
                  0);
      continue;
    }
    ASSERT_TRUE(a);
    std::size_t i = 0;
    double phase = 0.0, delay = 0.0;
    fields >> i >> phase >> delay;
    ASSERT_LT(i, a->omega.size());
    expectClose(a->phase[i], phase, PhaseTolerance * std::fabs(phase), "phase", design, i);
    expectClose(a->groupDelay[i], delay, delayTolerance(*a, i), "delay", design, i);
    ++compared;
  }
  EXPECT_EQ(compared, 32u * ((345 + SavedStep - 1) / SavedStep));
}

}  // namespace
}  // namespace sievra::design
