#include "sievra/design/responseArrays.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>

#if SIEVRA_HAVE_VECTOR_ATAN2
#include <immintrin.h>
// glibc's vector maths: atan2 of two pairs at once (SSE calling convention), of four with AVX2.
extern "C" __m128d _ZGVbN2vv_atan2(__m128d y, __m128d x);
#if defined(__x86_64__)
extern "C" __attribute__((target("avx2"))) __m256d _ZGVdN4vv_atan2(__m256d y, __m256d x);
#endif
#endif

namespace sievra::design {

namespace {
constexpr double TwoPi = 6.2831853071796;
constexpr double DegreesPerRadian = 57.295779513082195;
constexpr double AmplitudeFloor = 1e-30;
// Deep enough below and above any typed frequency; keeps the powers of ten finite.
constexpr int MaxDecadeMagnitude = 300;
}  // namespace

std::optional<int> computeTopDecade(const FilterRequirements& r) {
  double clockKHz = r.clockHz * 0.001;
  double edge = 0.0;
  switch (r.filterType) {
    case LowPass:
      edge = r.stopLow;
      break;
    case HighPass:
      edge = r.cornerLow;
      break;
    case BandPass:
      edge = r.cornerHigh;
      break;
    case BandStop:
      edge = r.stopHigh;
      break;
    default:
      return std::nullopt;
  }
  double top = clockKHz * 0.01 < edge ? clockKHz : 10.0 * edge;
  double decade = std::ceil(std::log10(top));
  if (!(std::fabs(decade) <= MaxDecadeMagnitude)) return std::nullopt;
  return static_cast<int>(decade);
}

ResponseArrays allocResponseArrays(int topDecade, const PlotArea& area) {
  ResponseArrays response;
  response.startOmega = std::pow(10.0, topDecade - 1) * TwoPi;
  response.endOmega = std::pow(10.0, topDecade + 3) * TwoPi;
  response.floorDb = -100.0;
  response.decades = 4;
  double width = area.right - area.left;
  response.pointsPerDecade = width >= 1.0 && width < 1e6 ? static_cast<int>(width) : 1;
  response.pointCount = response.decades * response.pointsPerDecade + 1;
  response.reserved = 0;
  std::size_t count = static_cast<std::size_t>(response.pointCount);
  response.omega.assign(count, 0.0);
  response.amplitude.assign(count, 0.0);
  response.amplitudeDb.assign(count, 0.0);
  response.phase.assign(count, 0.0);
  response.groupDelay.assign(count, 0.0);
  double step = std::pow(10.0, 1.0 / response.pointsPerDecade);
  response.omega[0] = response.startOmega;
  for (std::size_t i = 1; i < count; ++i) response.omega[i] = response.omega[i - 1] * step;
  return response;
}

namespace {

// The sum of the principal arguments (atan2's, in [-pi, pi]) of a chain of factors, kept as a
// running product of their unit vectors plus whole turns, so that a cascade's phase costs one
// atan2 per point instead of one per factor. Each step decides whether the two arguments'
// sum left (-pi, pi] from signs alone; where the product lies near the negative real axis the
// decision follows the computed product's own side, so the result stays continuous.
class ArgumentSum {
 public:
  // (re, im) of length m > 0, its argument taken with the sign of im's zero as atan2 takes it.
  // A positive real factor adds nothing, whichever sign its zero has.
  void add(double re, double im, double m) {
    if (im == 0.0 && re > 0.0) return;
    double productRe = re_ * re - im_ * im;
    double productIm = re_ * im + im_ * re;
    // Both arguments on one side: their sum lies within a turn and may have wrapped. Near +-pi
    // the product's side tells; near 0 and 2 pi the sign of the sum of the cosines does. Without
    // branches: the outcomes follow the data and would be mispredicted half the time.
    int upper = !std::signbit(im_);
    int sameSide = upper == !std::signbit(im);
    int byProduct = std::signbit(productIm) == static_cast<bool>(upper);
    int byRealParts = re_ * m + re * length_ < 0.0;
    int wrapped = productRe < 0.0 ? byProduct : byRealParts;
    turns_ += sameSide * wrapped * (2 * upper - 1);
    // Scaled by a power of two, which is exact, so that the product stays near unit length
    // without a division.
    double length = length_ * m;
    double scale = reciprocalPowerOfTwo(length);
    re_ = productRe * scale;
    im_ = productIm * scale;
    length_ = length * scale;
  }

  double re() const { return re_; }
  double im() const { return im_; }
  // The sum, given atan2(im(), re()).
  double radians(double principal) const { return principal + turns_ * (2.0 * M_PI); }

 private:
  // 2^-e for a normal x = f 2^e with 1 <= f < 2.
  static double reciprocalPowerOfTwo(double x) {
    std::uint64_t exponent = (std::bit_cast<std::uint64_t>(x) >> 52) & 0x7FF;
    return std::bit_cast<double>((2046 - exponent) << 52);
  }

  double re_ = 1.0;
  double im_ = 0.0;
  double length_ = 1.0;  // of (re_, im_), up to rounding
  int turns_ = 0;
};

// Code that leaves the upper halves of the AVX registers in use (some of the libraries a
// window draws with do) makes every later SSE instruction wait on a merge with them: on the
// Xeons we measured, the points below then cost six times as much. Clearing the state first is
// a few cycles.
#if defined(__x86_64__) && defined(__GNUC__)
__attribute__((target("avx"))) void clearUpperVectorState() { __builtin_ia32_vzeroupper(); }
void leaveAvxState() {
  static const bool avx = __builtin_cpu_supports("avx");
  if (avx) clearUpperVectorState();
}
#else
void leaveAvxState() {}
#endif

#if SIEVRA_HAVE_VECTOR_ATAN2 && defined(__x86_64__)
__attribute__((target("avx2"))) void atan2FourWide(const double (&y)[4], const double (&x)[4],
                                                   double (&out)[4]) {
  _mm256_storeu_pd(out, _ZGVdN4vv_atan2(_mm256_loadu_pd(y), _mm256_loadu_pd(x)));
}
#endif

// atan2 of a block of four points through the C library's vector maths where it has them (a few
// units in the last place, against one for the scalar function): all four at once with AVX2,
// else two at a time.
void atan2Block(const ArgumentSum (&sums)[4], double (&principal)[4]) {
#if SIEVRA_HAVE_VECTOR_ATAN2
#if defined(__x86_64__)
  static const bool avx2 = __builtin_cpu_supports("avx2");
  if (avx2) {
    double y[4], x[4];
    for (int j = 0; j < 4; ++j) {
      y[j] = sums[j].im();
      x[j] = sums[j].re();
    }
    atan2FourWide(y, x, principal);
    return;
  }
#endif
  for (int j = 0; j < 4; j += 2) {
    __m128d y = _mm_set_pd(sums[j + 1].im(), sums[j].im());
    __m128d x = _mm_set_pd(sums[j + 1].re(), sums[j].re());
    _mm_storeu_pd(principal + j, _ZGVbN2vv_atan2(y, x));
  }
#else
  for (int j = 0; j < 4; ++j) principal[j] = std::atan2(sums[j].im(), sums[j].re());
#endif
}

}  // namespace

void evalResponse(ResponseArrays& response, const FilterDesign& design, double gainDb) {
  leaveAvxState();
  const std::size_t count = response.omega.size();
  const double gain = std::pow(10.0, 0.05 * gainDb) * design.gainConstant;
  const std::size_t sections =
      std::min(design.numeratorSections.size(), design.denominatorSections.size());
  // Points in blocks, so that their chains of divisions and products run side by side.
  constexpr std::size_t Block = 4;
  for (std::size_t first = 0; first < count; first += Block) {
    const std::size_t n = std::min(Block, count - first);
    double w[Block] = {};
    double amplitude[Block];
    ArgumentSum phase[Block];
    for (std::size_t j = 0; j < Block; ++j) {
      w[j] = j < n ? response.omega[first + j] : response.omega[first];
      amplitude[j] = gain;
    }
    for (std::size_t k = 0; k < sections; ++k) {
      const SectionCoefficients& num = design.numeratorSections[k];
      const SectionCoefficients& den = design.denominatorSections[k];
      for (std::size_t j = 0; j < Block; ++j) {
        double re = num.c2 - num.c0 * (w[j] * w[j]);
        double im = num.c1 * w[j];
        double m = std::sqrt(re * re + im * im);
        amplitude[j] = amplitude[j] * m;
        if (m > 0.0) phase[j].add(re, im, m);
        re = den.c2 - den.c0 * (w[j] * w[j]);
        im = den.c1 * w[j];
        m = std::sqrt(re * re + im * im);
        amplitude[j] = amplitude[j] / m;
        // The conjugate subtracts the denominator's argument; atan2 is odd in its first operand.
        if (m > 0.0) phase[j].add(re, -im, m);
      }
    }
    double principal[Block];
    atan2Block(phase, principal);
    for (std::size_t j = 0; j < n; ++j) {
      response.amplitude[first + j] = amplitude[j];
      response.phase[first + j] = phase[j].radians(principal[j]) * DegreesPerRadian;
    }
  }

  response.minGroupDelay = 0.0;
  for (std::size_t i = 0; i < count; ++i) {
    if (response.amplitude[i] < AmplitudeFloor) response.amplitude[i] = AmplitudeFloor;
    response.amplitudeDb[i] = 20.0 * std::log10(response.amplitude[i]);
    if (i == 0) {
      response.groupDelay[0] = 0.0;
    } else {
      // A step of 90 degrees or more is a wrap of some section's principal phase, not delay.
      double step = response.phase[i] - response.phase[i - 1];
      if (std::fabs(step) < 90.0) {
        response.groupDelay[i] = -(std::fabs(step) / DegreesPerRadian) * 1000.0 /
                                 (response.omega[i] - response.omega[i - 1]);
      } else {
        response.groupDelay[i] = response.groupDelay[i - 1];
      }
    }
    if (response.groupDelay[i] < response.minGroupDelay)
      response.minGroupDelay = response.groupDelay[i];
  }
}

}  // namespace sievra::design
