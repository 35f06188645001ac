/*
 * Carries a vector from the equator and equinox of a date to those of 1950.0 through a single
 * matrix built from three angles. The interval is measured from the earlier of the two epochs, and
 * the matrix is applied as it stands or transposed, depending on which side of 1950.0 the date
 * lies.
 */
#include "astro/precession.h"

#include <array>
#include <cmath>

#include "astro/constants.h"
#include "ends/places.h"
#include "checked/checked_math.h"

namespace mpeph::astro {
namespace {

constexpr double kJd1900January1 = 2415020.5;  // origin of the epoch argument
constexpr double kDaysPerTropicalMillennium = 365242.2;

// Newcomb's angles, arcseconds, for tropical millennia tau from epoch T0
// (also in tropical millennia from 1900 January 1.0).
constexpr double kZetaT0 = 139.73;
constexpr double kZetaT02 = 0.06;
constexpr double kZetaRate = 23042.53;
constexpr double kZetaTau2 = 30.23;
constexpr double kZetaTau2T0 = 0.27;
constexpr double kZetaTau3 = 18.0;
constexpr double kZTau2T0 = 0.39;
constexpr double kZTau2 = 109.5;
constexpr double kZTau3 = 18.32;
constexpr double kThetaRate = 20046.85;
constexpr double kThetaT0 = 85.33;
constexpr double kThetaT02 = 0.37;
// Carries its own minus sign and is added below, while the other theta corrections are stored
// positive and subtracted; sign and formula must change together.
constexpr double kThetaTau2 = -42.67;
constexpr double kThetaTau2T0 = 0.37;
constexpr double kThetaTau3 = 41.8;

using Matrix = std::array<std::array<double, 3>, 3>;

// The rotation from the mean equator and equinox of epoch t0 to those of
// t0 + tau.
Matrix forward_rotation(double t0, double tau) {
  const double big_t = (t0 - kJd1900January1) / kDaysPerTropicalMillennium;
  const double big_t2 = big_t * big_t;
  const double tau2 = tau * tau;
  const double tau3 = tau * tau * tau;
  // Linear coefficient shared by zeta and z, which differ only in their tau2 and tau3 terms. With
  // big_t = 0 and tau = 0.05, zeta comes to 1152.20 and z to 1152.40 arcseconds.
  const double rate = (kZetaT0 * big_t + kZetaT02 * big_t2) + kZetaRate;
  const double zeta = ((rate * tau + (kZetaTau2 - kZetaTau2T0 * big_t) * tau2) + kZetaTau3 * tau3) *
                      kRadiansPerArcsecond;
  const double z =
      ((rate * tau + (kZTau2T0 * big_t + kZTau2) * tau2) + kZTau3 * tau3) * kRadiansPerArcsecond;
  const double theta = (((kThetaRate - (kThetaT0 * big_t + kThetaT02 * big_t2)) * tau +
                         (kThetaTau2 - kThetaTau2T0 * big_t) * tau2) -
                        kThetaTau3 * tau3) *
                       kRadiansPerArcsecond;

  constexpr ends::Place at = ends::place::kPrecessionAngles;
  const double cz = checked::checked_cos(z, at);
  const double sz = checked::checked_sin(z, at);
  const double c0 = checked::checked_cos(zeta, at);
  const double s0 = checked::checked_sin(zeta, at);
  const double ct = checked::checked_cos(theta, at);
  const double st = checked::checked_sin(theta, at);
  // Orthogonal, so its transpose is its inverse, on which precess_to_1950 relies. At tau = 0 the
  // angles vanish and this is the identity.
  return Matrix{{
      {(cz * c0) * ct - s0 * sz, -(c0 * sz) - (cz * s0) * ct, -(cz * st)},
      {(c0 * sz) * ct + cz * s0, cz * c0 - (s0 * sz) * ct, -(st * sz)},
      {st * c0, -(s0 * st), ct},
  }};
}

}  // namespace

Vector3 precess_to_1950(double jd, const Vector3& v) {
  const double d = jd - kJd1950;
  // For a date 50 tropical years after 1950.0, t0 is 1950.0 and tau is 0.05, so the matrix leads
  // from 1950.0 to the date.
  const double t0 = d <= 0.0 ? jd : kJd1950;
  const double tau = std::fabs(jd - kJd1950) / kDaysPerTropicalMillennium;
  const Matrix p = forward_rotation(t0, tau);
  if (d <= 0.0) {
    return Vector3{
        (p[0][0] * v.x + p[0][1] * v.y) + p[0][2] * v.z,
        (p[1][0] * v.x + p[1][1] * v.y) + p[1][2] * v.z,
        (p[2][0] * v.x + p[2][1] * v.y) + p[2][2] * v.z,
    };
  }
  // The indices are swapped because the matrix leads away from 1950.0 here and its transpose leads
  // back.
  return Vector3{
      (p[0][0] * v.x + p[1][0] * v.y) + p[2][0] * v.z,
      (p[0][1] * v.x + p[1][1] * v.y) + p[2][1] * v.z,
      (p[0][2] * v.x + p[1][2] * v.y) + p[2][2] * v.z,
  };
}

}  // namespace mpeph::astro
