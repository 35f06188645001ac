// The comet magnitude law as catalogues of cometary orbits publish its
// parameters (the total absolute magnitude M1 and the slope n; the IAU
// Circulars printed comet ephemerides with it):
//   m1 = M1 + 5 log10 Delta + 2.5 n log10 r.
// Written here for the tests as an expected-value source apart from the
// program's code: from natural logarithms, 2.5 n log10 r as n log10(r^2.5).
#pragma once

#include <cmath>
#include <numbers>

namespace mpeph::testing {

// m1 at distances r (from the Sun) and delta (from the Earth), AU.
inline double comet_total_magnitude(double m1, double n, double r, double delta) {
  return m1 + 5.0 * std::log(delta) / std::numbers::ln10 +
         n * std::log(std::pow(r, 2.5)) / std::numbers::ln10;
}

}  // namespace mpeph::testing
