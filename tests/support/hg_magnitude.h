// The IAU (H, G) magnitude system for minor planets, written from Bowell,
// Hapke, Domingue, Lumme, Peltoniemi and Harris, "Application of photometric
// models to asteroids", in Asteroids II (University of Arizona Press,
// 1989), pp. 524-556, in the two-exponential form they give for phase
// angles up to 120 degrees:
//   V = H + 5 log10(r Delta) - 2.5 log10[(1 - G) Phi1 + G Phi2],
//   Phi_i = exp(-A_i tan(alpha / 2)^B_i),
//   A1 = 3.33, B1 = 0.63, A2 = 1.87, B2 = 1.22.
// Written here for the tests as an expected-value source apart from the
// program's code: the half-angle tangent from sin and cos of the full angle,
// full-precision pi, and the magnitude of the mixture from natural logs.
#pragma once

#include <cmath>
#include <numbers>

namespace mpeph::testing {

// The phase part -2.5 log10[(1 - G) Phi1 + G Phi2] for a phase angle in degrees.
inline double hg_phase_magnitude(double slope, double phase_degrees) {
  const double alpha = phase_degrees * std::numbers::pi / 180.0;
  const double half_tangent = std::sin(alpha) / (1.0 + std::cos(alpha));
  const double phi1 = std::exp(-3.33 * std::pow(half_tangent, 0.63));
  const double phi2 = std::exp(-1.87 * std::pow(half_tangent, 1.22));
  return -2.5 * std::log((1.0 - slope) * phi1 + slope * phi2) / std::numbers::ln10;
}

// The whole visual magnitude at distances r (from the Sun) and delta (from
// the Earth), AU.
inline double hg_visual_magnitude(double abs_magnitude, double slope, double r, double delta,
                                  double phase_degrees) {
  return abs_magnitude + 5.0 * std::log10(r * delta) + hg_phase_magnitude(slope, phase_degrees);
}

}  // namespace mpeph::testing
