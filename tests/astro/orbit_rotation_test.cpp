// The rotation of orbit angles from J2000.0 to mpeph's 1950.0 ecliptic,
// against a published reduction and an independent method.
#include "astro/orbit_rotation.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace {

using mpeph::astro::ecliptic_j2000_to_1950;
using mpeph::astro::OrbitAngles;
using mpeph::astro::rotate_orbit;

constexpr double kDeg = std::numbers::pi / 180.0;
constexpr double kArcsec = kDeg / 3600.0;

// Meeus, Astronomical Algorithms (2nd ed.), example 33.a: comet Encke,
// J2000.0 elements, and the same orbit referred to B1950.0.
constexpr OrbitAngles kEnckeJ2000{186.23352, 334.75006, 11.94524};
constexpr OrbitAngles kEnckeB1950{186.24444, 334.04096, 11.93911};

TEST(Precession, EnckeMatchesMeeusB1950Elements) {
  const OrbitAngles a = rotate_orbit(ecliptic_j2000_to_1950(), kEnckeJ2000);
  EXPECT_NEAR(a.arg_perihelion, kEnckeB1950.arg_perihelion, 1e-4);
  EXPECT_NEAR(a.node, kEnckeB1950.node, 1e-4);
  EXPECT_NEAR(a.inclination, kEnckeB1950.inclination, 1e-4);
}

// Independent reduction of ecliptic elements by the precession of the
// ecliptic itself (Meeus ch. 24, IAU 1976 angles eta, Pi, p from J2000.0),
// without passing through the equator.
OrbitAngles reduce_by_ecliptic_precession(const OrbitAngles& e0, double jd) {
  const double t = (jd - 2451545.0) / 36525.0;
  const double eta = ((0.000060 * t - 0.03302) * t + 47.0029) * t * kArcsec;
  const double pi_ = 174.876384 * kDeg - 869.8089 * t * kArcsec + 0.03536 * t * t * kArcsec;
  const double p = ((-0.000006 * t + 1.11113) * t + 5029.0966) * t * kArcsec;
  const double psi = pi_ + p;
  const double i0 = e0.inclination * kDeg, n0 = e0.node * kDeg;
  const double a = std::sin(i0) * std::sin(n0 - pi_);
  const double b =
      -std::sin(eta) * std::cos(i0) + std::cos(eta) * std::sin(i0) * std::cos(n0 - pi_);
  const double i =
      std::atan2(std::hypot(a, b),
                 std::cos(i0) * std::cos(eta) + std::sin(i0) * std::sin(eta) * std::cos(n0 - pi_));
  const double node = psi + std::atan2(a, b);
  const double dw =
      std::atan2(-std::sin(eta) * std::sin(n0 - pi_),
                 std::sin(i0) * std::cos(eta) - std::cos(i0) * std::sin(eta) * std::cos(n0 - pi_));
  const auto circle = [](double r) { return std::fmod(r / kDeg + 720.0, 360.0); };
  return {circle(e0.arg_perihelion * kDeg + dw), circle(node), i / kDeg};
}

double angle_between(double a, double b) {
  const double d = std::fmod(std::abs(a - b), 360.0);
  return std::min(d, 360.0 - d);
}

// Direction cosines of the pole and of perihelion, to compare orbits as
// directions rather than angle by angle.
struct Directions {
  double pole[3];
  double perihelion[3];
};
Directions directions(const OrbitAngles& o) {
  const double w = o.arg_perihelion * kDeg, n = o.node * kDeg, i = o.inclination * kDeg;
  return {{std::sin(i) * std::sin(n), -std::sin(i) * std::cos(n), std::cos(i)},
          {std::cos(w) * std::cos(n) - std::sin(w) * std::sin(n) * std::cos(i),
           std::cos(w) * std::sin(n) + std::sin(w) * std::cos(n) * std::cos(i),
           std::sin(w) * std::sin(i)}};
}
double separation_degrees(const double* u, const double* v) {
  const double dot = u[0] * v[0] + u[1] * v[1] + u[2] * v[2];
  const double cx = u[1] * v[2] - u[2] * v[1], cy = u[2] * v[0] - u[0] * v[2],
               cz = u[0] * v[1] - u[1] * v[0];
  return std::atan2(std::sqrt(cx * cx + cy * cy + cz * cz), dot) / kDeg;
}

// Prograde, retrograde, nearly in the ecliptic, polar: each exercises another
// branch of the angle recovery.  mpeph's 1950 obliquity (23.445788) and the
// IAU 1976 mean obliquity of 1950 differ by about 0.02", so 2e-5 degree.
TEST(Precession, PoleAndPerihelionAgreeWithEclipticPrecession) {
  // The independent method itself reproduces the published reduction.
  const OrbitAngles encke = reduce_by_ecliptic_precession(kEnckeJ2000, 2433282.5);
  ASSERT_NEAR(encke.arg_perihelion, kEnckeB1950.arg_perihelion, 1e-4);
  ASSERT_NEAR(encke.node, kEnckeB1950.node, 1e-4);
  ASSERT_NEAR(encke.inclination, kEnckeB1950.inclination, 1e-4);
  const OrbitAngles orbits[] = {kEnckeJ2000,
                                {111.33249, 58.42008, 162.26269},  // Halley-like, retrograde
                                {12.0, 200.0, 0.5},                // nearly in the ecliptic
                                {300.0, 10.0, 90.0},               // polar
                                {31.43821, 87.95243, 22.80320}};   // (1566) Icarus
  for (const OrbitAngles& o : orbits) {
    const OrbitAngles got = rotate_orbit(ecliptic_j2000_to_1950(), o);
    const OrbitAngles want = reduce_by_ecliptic_precession(o, 2433282.5);
    const Directions g = directions(got), w = directions(want);
    EXPECT_LT(separation_degrees(g.pole, w.pole), 2e-5) << "i = " << o.inclination;
    EXPECT_LT(separation_degrees(g.perihelion, w.perihelion), 2e-5) << "i = " << o.inclination;
    EXPECT_LT(angle_between(got.node, want.node), 2e-4) << "i = " << o.inclination;
    EXPECT_NEAR(got.inclination, want.inclination, 2e-5);
  }
}

TEST(Precession, OrbitInTheEclipticKeepsItsLongitudeOfPerihelion) {
  // An orbit in the J2000 ecliptic is inclined to that of 1950 by the small
  // angle eta (about 0.0065 degree over 50 years); its longitude of
  // perihelion moves back by the general precession (about 0.70 degree).
  const OrbitAngles got = rotate_orbit(ecliptic_j2000_to_1950(), {100.0, 0.0, 0.0});
  const double eta = 47.0029 * 0.5 / 3600.0;
  EXPECT_NEAR(got.inclination, eta, 2e-5);
  const double longitude = std::fmod(got.arg_perihelion + got.node, 360.0);
  EXPECT_NEAR(longitude, 100.0 - 5029.0966 * 0.5 / 3600.0, 0.01);
}

}  // namespace
