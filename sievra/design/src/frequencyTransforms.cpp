/*
 * Turns a normalised prototype, in place, into the requested filter with coefficients in rad/s, by
 * substituting for s in each section. Low-pass and high-pass keep the number of sections. The band
 * transforms double the order: each second-order section is split into two through its complex
 * roots, and a first-order one becomes a single second-order section that stays in front. Factors
 * divided out of the sections on the way go into gainConstant, so the response depends on updating
 * both together.
 */
#include <cmath>

#include "complexNumber.h"
#include "sievra/design/filterDesign.h"

namespace sievra::design {

namespace {

constexpr double RadPerKHz = 6283.1853071796;
constexpr double TwoPi = 6.2831853071796;

using Sections = std::vector<SectionCoefficients>;

void transformLowPass(FilterDesign& design, double omega) {
  int n = design.order;
  Sections& num = design.numeratorSections;
  Sections& den = design.denominatorSections;
  std::size_t first = 0;
  if (n % 2) {
    num[0].c2 = omega * num[0].c2;
    den[0].c2 = omega * den[0].c2;
    first = 1;
  }
  for (std::size_t i = first; i < num.size(); ++i) {
    for (SectionCoefficients* s : {&num[i], &den[i]}) {
      // Replaces s by s / omega and multiplies by omega^2, so c0 stays as it is: {1, 1.414, 1} at
      // omega = 1000 becomes {1, 1414, 1e6}.
      s->c1 = omega * s->c1;
      s->c2 = omega * omega * s->c2;
    }
  }
}

void transformHighPass(FilterDesign& design, double omega) {
  int n = design.order;
  Sections& num = design.numeratorSections;
  Sections& den = design.denominatorSections;
  std::size_t first = 0;
  if (n % 2) {
    // Must come before the sections are rewritten, as it needs the old c2 values.
    design.gainConstant = design.gainConstant * (num[0].c2 / den[0].c2);
    num[0] = {0.0, 1.0, omega * num[0].c1 / num[0].c2};
    den[0].c2 = omega / den[0].c2;
    first = 1;
  }
  for (std::size_t i = first; i < num.size(); ++i) {
    design.gainConstant = design.gainConstant * (num[i].c2 / den[i].c2);
    for (SectionCoefficients* s : {&num[i], &den[i]}) {
      SectionCoefficients old = *s;
      // Replacing s by omega / s swaps the roles of c0 and c2. Division by the old c2 makes the
      // leading coefficient 1, also for an all-pole numerator, whose c2 then becomes 0.
      s->c1 = omega * old.c1 / old.c2;
      s->c2 = omega * omega * old.c0 / old.c2;
      s->c0 = 1.0;
    }
  }
}

// The root of c0 s^2 + c1 s + c2 taken with the plus sign, as complex arithmetic gives it.
ComplexNumber rootOf(const SectionCoefficients& s) {
  // c1 enters without its minus sign, so the result is a negated root: {1, 1.414, 1} gives 0.707 +
  // 0.707i. For zeros c1 is 0 and the sign makes no difference. c0 must not be 0, which is why the
  // callers handle all-pole numerators separately.
  ComplexNumber discriminant{s.c1 * s.c1 - 4.0 * s.c0 * s.c2, 0.0};
  return (ComplexNumber{s.c1, 0.0} + principalRoot(discriminant)) / ComplexNumber{2.0 * s.c0, 0.0};
}

struct SectionPair {
  SectionCoefficients a;
  SectionCoefficients b;
};

// The two sections from S+ and S-; sign -1 for zeros, +1 for poles (whose roots are negated).
SectionPair pairFrom(ComplexNumber plus, ComplexNumber minus, double sign) {
  // Each value and its conjugate multiply out to one real section, with twice the real part as c1
  // and the squared magnitude as c2.
  return {{1.0, sign * 2.0 * plus.re, squaredMagnitude(plus)},
          {1.0, sign * 2.0 * minus.re, squaredMagnitude(minus)}};
}

SectionPair bandPassPair(const SectionCoefficients& s, double bandwidth, double centreSquare,
                         double sign) {
  ComplexNumber p = rootOf(s);
  ComplexNumber b{bandwidth, 0.0};
  // Solves s^2 - p B s + centre^2 = 0, which is what s -> (s^2 + centre^2) / (B s) makes of a
  // prototype root p.
  ComplexNumber r = principalRoot(p * p * ComplexNumber{bandwidth * bandwidth, 0.0} -
                                  ComplexNumber{4.0 * centreSquare, 0.0});
  ComplexNumber pb = p * b;
  ComplexNumber two{2.0, 0.0};
  return pairFrom((pb + r) / two, (pb - r) / two, sign);
}

SectionPair bandStopPair(const SectionCoefficients& s, double bandwidth, double centreSquare,
                         double sign) {
  ComplexNumber p = rootOf(s);
  // The band-stop substitution is the reciprocal one, so B / p takes the place of p B.
  ComplexNumber t = ComplexNumber{bandwidth, 0.0} / p;
  ComplexNumber r = principalRoot(t * t - ComplexNumber{4.0 * centreSquare, 0.0});
  ComplexNumber two{2.0, 0.0};
  return pairFrom((t + r) / two, (t - r) / two, sign);
}

void transformBand(FilterDesign& design, double bandwidth, double centre, bool bandPass) {
  int n = design.order;
  const Sections& num = design.numeratorSections;
  const Sections& den = design.denominatorSections;
  double centreSquare = centre * centre;
  Sections newNum;
  Sections newDen;
  newNum.reserve(static_cast<std::size_t>(n));
  newDen.reserve(static_cast<std::size_t>(n));
  std::size_t first = 0;
  if (n % 2) {
    first = 1;
    if (bandPass) {
      // Multiplied through by B s. The numerator has c1 = 0, which leaves only its middle term:
      // zeros at zero frequency and at infinity.
      for (auto [old, out] : {std::pair{&num[0], &newNum}, std::pair{&den[0], &newDen}})
        out->push_back({old->c1, bandwidth * old->c2, centreSquare * old->c1});
    } else {
      design.gainConstant = design.gainConstant * (num[0].c2 / den[0].c2);
      for (auto [old, out] : {std::pair{&num[0], &newNum}, std::pair{&den[0], &newDen}})
        out->push_back({1.0, bandwidth * old->c1 / old->c2, centreSquare});
    }
  }
  for (std::size_t j = first; j < num.size(); ++j) {
    SectionPair zeros;
    SectionPair poles;
    if (bandPass) {
      if (num[j].c0 == 0.0) {
        // The numerator turns into c2 B^2 s^2; the square root shares it evenly between the two
        // sections.
        SectionCoefficients allPole{0.0, std::sqrt(num[j].c2) * bandwidth, 0.0};
        zeros = {allPole, allPole};
      } else {
        zeros = bandPassPair(num[j], bandwidth, centreSquare, -1.0);
      }
      poles = bandPassPair(den[j], bandwidth, centreSquare, 1.0);
    } else {
      design.gainConstant = design.gainConstant * (num[j].c2 / den[j].c2);
      if (num[j].c0 == 0.0) {
        // Without finite zeros in the prototype, infinity maps to the centre frequency, so both
        // sections get their zeros exactly there.
        SectionCoefficients notch{1.0, 0.0, centreSquare};
        zeros = {notch, notch};
      } else {
        zeros = bandStopPair(num[j], bandwidth, centreSquare, -1.0);
      }
      poles = bandStopPair(den[j], bandwidth, centreSquare, 1.0);
    }
    newNum.push_back(zeros.a);
    newNum.push_back(zeros.b);
    newDen.push_back(poles.a);
    newDen.push_back(poles.b);
  }
  // Only now, because num and den refer to these vectors throughout the loop.
  design.numeratorSections = std::move(newNum);
  design.denominatorSections = std::move(newDen);
  // The list now holds n sections for order 2n: a third-order prototype ends with 3 sections and
  // order 6.
  design.order = 2 * n;
}

}  // namespace

void transformPrototype(FilterDesign& design, int filterType, const BandEdges& edges) {
  // A second pass would scale the coefficients again and double a band filter's order once more.
  if (design.transformed || design.approximation > Elliptic) return;
  double f1 = edges.cornerLow;
  double f2 = edges.cornerHigh;
  if (design.approximation == InverseChebyshev) {
    // The inverse Chebyshev prototype has its stopband edge at 1 rad/s, so it is scaled by the
    // stop edges.
    f1 = edges.stopLow;
    f2 = edges.stopHigh;
  }
  double omega1 = f1 * RadPerKHz;
  // Geometric mean of the edges, from kHz to rad/s: 2 and 10 kHz give 4472 Hz, or about 28099
  // rad/s. Corner and stop edges share this centre after computeFilterOrders has adjusted them.
  double centre = std::sqrt(f1 * f2 * 1000000.0) * TwoPi;
  double bandwidth = f2 * RadPerKHz - f1 * RadPerKHz;
  switch (filterType) {
    case LowPass:
      transformLowPass(design, omega1);
      break;
    case HighPass:
      transformHighPass(design, omega1);
      break;
    case BandPass:
      transformBand(design, bandwidth, centre, true);
      break;
    case BandStop:
      transformBand(design, bandwidth, centre, false);
      break;
    default:
      return;
  }
  design.filterType = filterType;
  design.transformed = true;
}

}  // namespace sievra::design
