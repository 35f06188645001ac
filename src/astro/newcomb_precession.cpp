#include "astro/newcomb_precession.h"

#include <array>
#include <cmath>

#include "astro/constants.h"
#include "checked/checked_math.h"
#include "ends/places.h"

namespace mpeph::astro {
namespace {

constexpr double kJd1900January1 = 2415020.5;  // origin of the epoch argument
constexpr double kDaysPerTropicalMillennium = 365242.2;

using Matrix = PrecessionTo1950::Matrix;

// The rotation from the mean equator and equinox of epoch t0 to those of
// t0 + tau.
Matrix forward_rotation(double t0, double tau) {
  const double big_t = (t0 - kJd1900January1) / kDaysPerTropicalMillennium;
  const double big_t2 = big_t * big_t;
  const double tau2 = tau * tau;
  const double tau3 = tau * tau * tau;
  // Newcomb's angles in arcseconds, tau in tropical millennia from the epoch
  // T (itself in tropical millennia from 1900):
  //   zeta  = (23042.53 + 139.73 T + 0.06 T^2) tau + (30.23 - 0.27 T) tau^2 + 18.00 tau^3
  //   z     = (23042.53 + 139.73 T + 0.06 T^2) tau + (109.50 + 0.39 T) tau^2 + 18.32 tau^3
  //   theta = (20046.85 - 85.33 T - 0.37 T^2) tau + (-42.67 - 0.37 T) tau^2 - 41.80 tau^3
  const double rate = (139.73 * big_t + 0.06 * big_t2) + 23042.53;
  const double zeta =
      ((rate * tau + (30.23 - 0.27 * big_t) * tau2) + 18.0 * tau3) * kRadiansPerArcsecond;
  const double z =
      ((rate * tau + (0.39 * big_t + 109.5) * tau2) + 18.32 * tau3) * kRadiansPerArcsecond;
  const double theta =
      (((20046.85 - (85.33 * big_t + 0.37 * big_t2)) * tau + (-42.67 - 0.37 * big_t) * tau2) -
       41.8 * tau3) *
      kRadiansPerArcsecond;

  constexpr ends::Place at = ends::place::kPrecessionAngles;
  const double cz = checked::checked_cos(z, at);
  const double sz = checked::checked_sin(z, at);
  const double c0 = checked::checked_cos(zeta, at);
  const double s0 = checked::checked_sin(zeta, at);
  const double ct = checked::checked_cos(theta, at);
  const double st = checked::checked_sin(theta, at);
  return Matrix{{
      {(cz * c0) * ct - s0 * sz, -(c0 * sz) - (cz * s0) * ct, -(cz * st)},
      {(c0 * sz) * ct + cz * s0, cz * c0 - (s0 * sz) * ct, -(st * sz)},
      {st * c0, -(s0 * st), ct},
  }};
}

}  // namespace

PrecessionTo1950 precession_to_1950(double jd) {
  const double d = jd - kJd1950;
  const double t0 = d <= 0.0 ? jd : kJd1950;
  const double tau = std::fabs(jd - kJd1950) / kDaysPerTropicalMillennium;
  return PrecessionTo1950{forward_rotation(t0, tau), d > 0.0};
}

Vector3 precess_to_1950(const PrecessionTo1950& rotation, const Vector3& v) {
  const auto& p = rotation.matrix;
  if (!rotation.transposed) {
    return Vector3{
        (p[0][0] * v.x + p[0][1] * v.y) + p[0][2] * v.z,
        (p[1][0] * v.x + p[1][1] * v.y) + p[1][2] * v.z,
        (p[2][0] * v.x + p[2][1] * v.y) + p[2][2] * v.z,
    };
  }
  return Vector3{
      (p[0][0] * v.x + p[1][0] * v.y) + p[2][0] * v.z,
      (p[0][1] * v.x + p[1][1] * v.y) + p[2][1] * v.z,
      (p[0][2] * v.x + p[1][2] * v.y) + p[2][2] * v.z,
  };
}

Vector3 precess_to_1950(double jd, const Vector3& v) {
  return precess_to_1950(precession_to_1950(jd), v);
}

}  // namespace mpeph::astro
