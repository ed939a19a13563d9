#pragma once
// The complex arithmetic of the band transforms, spelled out rather than taken from std::complex:
// which of the two sections a zero pair on the imaginary axis lands in depends on the last bits
// of these operations (a negative real number's root keeps a real part of about 6e-17 of its
// size), and with it the gains every stage is listed with.

#include <cmath>

namespace sievra::design {

struct ComplexNumber {
  double re = 0.0;
  double im = 0.0;
};

inline ComplexNumber operator+(ComplexNumber a, ComplexNumber b) {
  return {a.re + b.re, a.im + b.im};
}

inline ComplexNumber operator-(ComplexNumber a, ComplexNumber b) {
  return {a.re - b.re, a.im - b.im};
}

inline ComplexNumber operator*(ComplexNumber a, ComplexNumber b) {
  return {a.re * b.re - a.im * b.im, a.re * b.im + a.im * b.re};
}

inline ComplexNumber conjugate(ComplexNumber a) { return {a.re, -a.im}; }

inline double squaredMagnitude(ComplexNumber a) { return a.re * a.re + a.im * a.im; }

// Times the conjugate of the divisor, over its squared magnitude.
inline ComplexNumber operator/(ComplexNumber a, ComplexNumber b) {
  ComplexNumber n = a * conjugate(b);
  double d = squaredMagnitude(b);
  return {n.re / d, n.im / d};
}

// Principal root through the polar form, with no shortcut for real arguments.
inline ComplexNumber principalRoot(ComplexNumber z) {
  double im = z.im == 0.0 ? 0.0 : z.im;  // -0 would put the argument at -pi
  double phi = std::atan2(im, z.re);
  double radius = std::sqrt(std::sqrt(squaredMagnitude(z)));
  return {radius * std::cos(phi / 2.0), radius * std::sin(phi / 2.0)};
}

}  // namespace sievra::design
