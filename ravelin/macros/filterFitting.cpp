/*
 * Finds integer capacitor codes for a biquad by trying the denominators of its two integrators,
 * each in its own search from 510 or 255 down to 13. Every candidate gets a sum of relative
 * errors, measured against a prewarped frequency, and CodeSearch remembers the best one. Only the
 * denominator survives a search, so the codes are worked out again from it afterwards, and the
 * realised values are then computed from those codes.
 */
#include "macros/filterFitting.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "macros/codeSearch.h"
#include "macros/macroHelpers.h"

namespace ravelin {
namespace {

constexpr double Pi = std::numbers::pi;
constexpr double TwoPi = 2 * std::numbers::pi;

double ratio(int numerator, int denominator) {
  return static_cast<double>(numerator) / denominator;
}

}  // namespace

// Needs f0 below fs / 2, where the tangent has its pole; the frequencyKHz formulas undo this step
// with the arc tangent.
double prewarp(double fs, double f0) { return fs * std::tan(Pi * f0 / fs) / Pi; }

FilterCapacitors fitFilterCapacitors(const FilterFit& fit) {
  const double fs = fit.fs;
  const double fw = prewarp(fs, fit.f0);

  const int firstFrom = fit.wideFirst ? 510 : 255;
  CodeSearch first(firstFrom, 0.0001);
  for (int d = firstFrom; d >= 13; --d) {
    // Reduces to 2 tan(Pi f0 / fs) d: with f0 at a hundredth of the clock and d = 510 it is about
    // 32.05.
    double h = TwoPi * fw * d / fs;
    int a = limitCode(h * fit.G);
    int b = limitCode(h);
    // The frequency error counts double. Candidates with equal errors leave the larger denominator
    // in place, because a later one must be strictly better.
    double error =
        2 * std::fabs(fw - fs * b / (TwoPi * d)) / fw + std::fabs(fit.G - ratio(a, b)) / fit.G;
    if (first.offer(d, error)) break;
  }

  const int secondFrom = fit.wideSecond ? 510 : 255;
  CodeSearch second(secondFrom, 0.00005);
  for (int g = secondFrom; g >= 13; --g) {
    double t = TwoPi * fw * g / fs;
    // Dividing by Q here makes B / A approximate Q and v / A approximate K1, so both ratios share
    // the code A.
    double u = t / fit.Q;
    int v = limitCode(fit.K1 * u);
    int w = limitCode(g * fit.K2);
    int A = limitCode(u);
    int B = limitCode(t);
    double error =
        std::fabs(fit.K1 - ratio(v, A)) / fit.K1 + std::fabs(fit.K2 - ratio(w, g)) / fit.K2 +
        std::fabs(fit.Q - ratio(B, A)) / fit.Q + 2 * std::fabs(fw - B * fs / (TwoPi * g)) / fw;
    if (second.offer(g, error)) break;
  }

  FilterCapacitors c;
  const int d = first.kept();
  const int g = second.kept();
  double u1 = TwoPi * fw * d / fs;
  c.GN = limitCode(u1 * fit.G);
  c.GD = limitCode(u1);
  c.D1 = d;
  double t2 = TwoPi * fw * g / fs;
  c.QD = limitCode(t2 / fit.Q);
  c.K1N = limitCode(fit.K1 * t2 / fit.Q);
  c.K2N = limitCode(g * fit.K2);
  c.C2 = limitCode(t2);
  c.D2 = g;

  // Inverts the prewarping: C2 = 32 and D2 = 510 at a 1 MHz clock give about 9.983 kHz.
  c.frequencyKHz = fs * std::atan(c.C2 / (2.0 * c.D2)) / (1000 * Pi);
  c.Q = ratio(c.C2, c.QD);
  c.G = ratio(c.GN, c.GD);
  c.K1 = ratio(c.K1N, c.QD);
  c.K2 = ratio(c.K2N, c.D2);
  c.notchKHz = std::sqrt(c.G / c.K2) * c.frequencyKHz;
  return c;
}

// Unlike procedure A, Q is realised as D1 / A, so it is settled in the first search and the second
// weighs only the frequency and K.
FilterCapacitors2 fitFilterCapacitors2(const FilterFit2& fit) {
  // The limit of the one code that a wide flag could stretch to 510; no member sets it.
  constexpr int Limit = 255;
  const double fs = fit.fs;
  const double fw = prewarp(fs, fit.f0);
  const double G1 = fit.G1.value_or(0.0);
  const double G2 = fit.G2.value_or(0.0);
  const double K = fit.K.value_or(0.0);

  const int firstFrom = fit.wideFirst ? 510 : 255;
  CodeSearch first(firstFrom, 0.00005);
  for (int e = firstFrom; e >= 13; --e) {
    double r = TwoPi * fw * e / fs;
    // With f0 at 0.004 of the clock, r is about 0.0251 e, so e from 19 down gives 0; at 0.1 of the
    // clock, e = 510 gives about 331 and is cut to 255.
    int T = std::min(roundHalfUp(r), Limit);
    // T divides below and becomes a code; a candidate that rounds it to 0 is no candidate.
    if (T < 1) continue;
    int U = limitCode(r * G1);
    int W = limitCode(e / fit.Q * G2);
    int A = limitCode(e / fit.Q);
    double error =
        std::fabs(fit.Q - ratio(e, A)) / fit.Q + 2 * std::fabs(fw - T * fs / (TwoPi * e)) / fw;
    // An absent gain stands at 0 here, so its term must be left out or it would divide by zero.
    if (fit.G1) error += std::fabs(G1 - ratio(U, T)) / G1;
    if (fit.G2) error += std::fabs(G2 - ratio(W, A)) / G2;
    if (first.offer(e, error)) break;
  }

  const int secondFrom = fit.wideSecond ? 510 : 255;
  CodeSearch second(secondFrom, 0.00005);
  for (int h = secondFrom; h >= 13; --h) {
    int t = limitCode(TwoPi * fw * h / fs);
    int v = limitCode(h * K);
    double error = 2 * std::fabs(fw - fs * t / (TwoPi * h)) / fw;
    if (fit.K) error += std::fabs(K - ratio(v, h)) / K;
    if (second.offer(h, error)) break;
  }

  FilterCapacitors2 c;
  const int e = first.kept();
  const int h = second.kept();
  double r = TwoPi * fw * e / fs;
  c.GN1 = limitCode(r * G1);
  c.GN2 = limitCode(G2 * e / fit.Q);
  c.KN = limitCode(K * h);
  c.T = std::min(limitCode(r), Limit);
  c.E = limitCode(TwoPi * fw * h / fs);
  c.A = limitCode(e / fit.Q);
  c.D1 = e;
  c.D2 = h;

  c.frequencyKHz = fs * std::atan(c.E / (2.0 * c.D2)) / (1000 * Pi);
  c.Q = ratio(c.D1, c.A);
  c.G1 = ratio(c.GN1, c.T);
  c.G2 = ratio(c.GN2, c.A);
  c.K = ratio(c.KN, c.D2);
  c.notchKHz = std::sqrt(c.G1 / c.K) * c.frequencyKHz;
  return c;
}

}  // namespace ravelin
