#include "astro/iau1976_precession.h"

#include <cmath>

#include "astro/constants.h"

namespace mpeph::astro {
namespace {

struct PrecessionAngles {
  double zeta = 0.0;   // radians
  double z = 0.0;      // radians
  double theta = 0.0;  // radians
};

// Lieske et al. (1977), the IAU 1976 angles from the mean equator and
// equinox of `from` to those of `to` (Julian Dates, TT): t0 the Julian
// centuries from J2000.0 to the start, t those from the start to the end,
// the coefficients in arcseconds.
PrecessionAngles iau1976_angles(double from, double to) {
  const double t0 = (from - kJdJ2000) / kDaysPerJulianCentury;
  const double t = (to - from) / kDaysPerJulianCentury;
  const double rate = 2306.2181 + (1.39656 - 0.000139 * t0) * t0;
  const double arcsecond = kDegree / kArcsecondsPerDegree;
  PrecessionAngles a;
  a.zeta = (rate + ((0.30188 - 0.000344 * t0) + 0.017998 * t) * t) * t * arcsecond;
  a.z = (rate + ((1.09468 + 0.000066 * t0) + 0.018203 * t) * t) * t * arcsecond;
  a.theta = ((2004.3109 + (-0.85330 - 0.000217 * t0) * t0) +
             ((-0.42665 - 0.000217 * t0) - 0.041833 * t) * t) *
            t * arcsecond;
  return a;
}

}  // namespace

Matrix3 iau1976_precession(double from_jd, double to_jd) {
  const PrecessionAngles a = iau1976_angles(from_jd, to_jd);
  const double cz = std::cos(a.z);
  const double sz = std::sin(a.z);
  const double c0 = std::cos(a.zeta);
  const double s0 = std::sin(a.zeta);
  const double ct = std::cos(a.theta);
  const double st = std::sin(a.theta);
  // R3(-z) R2(theta) R3(-zeta).
  return Matrix3{{
      {cz * ct * c0 - sz * s0, -(cz * ct * s0) - sz * c0, -(cz * st)},
      {sz * ct * c0 + cz * s0, cz * c0 - sz * ct * s0, -(sz * st)},
      {st * c0, -(st * s0), ct},
  }};
}

Matrix3 precession_1950_to_j2000() { return iau1976_precession(kJd1950, kJdJ2000); }

Matrix3 precession_j2000_to_1950() { return transpose(precession_1950_to_j2000()); }

}  // namespace mpeph::astro
