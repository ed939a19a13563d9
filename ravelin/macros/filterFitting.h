#pragma once
// The two capacitor searches of the switched-capacitor biquads. Each takes the wanted section and
// gives the integer codes of both integrators and the values those codes realise; neither keeps
// anything between calls.

#include <optional>

namespace ravelin {

// Procedure A: pass gain G and two further gain ratios K1, K2 (1 where a member has none).
struct FilterFit {
  double fs = 0.0;  // clock, Hz
  double f0 = 0.0;  // corner or centre frequency, Hz
  double G = 1.0;
  double K1 = 1.0;
  double K2 = 1.0;
  double Q = 1.0;
  bool wideFirst = false;   // search the first denominator from 510 instead of 255
  bool wideSecond = false;  // the same for the second
};

struct FilterCapacitors {
  int GN = 0, GD = 0, D1 = 0, QD = 0, K1N = 0, K2N = 0, C2 = 0, D2 = 0;
  double frequencyKHz = 0.0;
  double Q = 0.0;
  double G = 0.0;
  double K1 = 0.0;
  double K2 = 0.0;
  double notchKHz = 0.0;
};

FilterCapacitors fitFilterCapacitors(const FilterFit& fit);

// Procedure B: gains G1, G2 and K, each only where the member has it; one that is not given
// takes no part in the searches.
struct FilterFit2 {
  double fs = 0.0;
  double f0 = 0.0;
  std::optional<double> G1;
  std::optional<double> G2;
  std::optional<double> K;
  double Q = 1.0;
  bool wideFirst = false;
  bool wideSecond = false;
};

struct FilterCapacitors2 {
  int GN1 = 0, GN2 = 0, KN = 0, T = 0, E = 0, A = 0, D1 = 0, D2 = 0;
  double frequencyKHz = 0.0;
  double Q = 0.0;
  double G1 = 0.0;
  double G2 = 0.0;
  double K = 0.0;
  double notchKHz = 0.0;
};

FilterCapacitors2 fitFilterCapacitors2(const FilterFit2& fit);

// The frequency a bilinear-transformed section must be designed for so that it lands on f0 at
// the sampling clock fs.
double prewarp(double fs, double f0);

}  // namespace ravelin
