// mpeph-els's frame change: the rotation of an orbit from the ecliptic and
// equinox of J2000.0 to mpeph's 1950.0 ecliptic, against the same rotation
// built from ERFA.
//   Authority: ERFA 2.0.0 eraObl80 (the IAU 1980 obliquity of J2000.0,
//   84381.448"), eraPmat76 (IAU 1976 precession J2000.0 -> JD 2433282.5),
//   eraRx / eraRz (rotations); the 1950.0 obliquity is mpeph's own,
//   23.445788 degrees, since the orbit must come out in the axes mpeph
//   turns back to the equator.
//   Span: the matrix itself, the precession matrix at dates of 1600-2400,
//   and orbits of every orientation.
//   Tolerance: agreement to rounding (both evaluate the same closed
//   formulas in double precision): 1e-14 per matrix element; 1e-8"
//   (5e-14 radian) between the rotated pole and perihelion directions, which
//   pass through the angles of the orbit: near the ecliptic the node and
//   omega are ill-determined and the rounding grows as 1 / sin i (some
//   1e-14 radian at i = 0.5 degrees).
#include <erfa.h>
#include <erfam.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>

#include "astro/iau1976_precession.h"
#include "astro/orbit_rotation.h"
#include "authorities/erfa_reference.h"

namespace mpeph::authorities {
namespace {

// Ecliptic of J2000.0 -> equator of J2000.0 -> equator of 1950.0 -> mpeph's
// ecliptic of 1950.0.
Matrix erfa_ecliptic_j2000_to_1950() {
  double r[3][3];
  eraIr(r);
  eraRx(-eraObl80(ERFA_DJ00, 0.0), r);
  double p76[3][3];
  eraPmat76(kJd1950, 0.0, p76);
  double q[3][3];
  eraRxr(p76, r, q);
  eraRx(kObliquity1950Degrees * ERFA_DD2R, q);
  return from_erfa(q);
}

double largest_element_gap(const astro::Matrix3& mine, const Matrix& erfa) {
  double gap = 0.0;
  for (int i = 0; i < 3; ++i) {
    for (int j = 0; j < 3; ++j) gap = std::fmax(gap, std::fabs(mine[i][j] - erfa[i][j]));
  }
  return gap;
}

TEST(AuthorityFrameChange, RotationMatrixAgreesWithErfaToRounding) {
  const double gap =
      largest_element_gap(astro::ecliptic_j2000_to_1950(), erfa_ecliptic_j2000_to_1950());
  EXPECT_LT(gap, 1e-14);
  std::printf("  J2000 -> 1950.0 ecliptic rotation: largest element difference %.2g\n", gap);
  std::printf("  (mpeph's 1950.0 obliquity 23.445788 deg; eraObl80 at 1950.0 gives %.7f deg)\n",
              eraObl80(kJd1950, 0.0) / ERFA_DD2R);
}

TEST(AuthorityFrameChange, PrecessionMatrixAgreesWithEraPmat76) {
  double worst = 0.0;
  for (int year = 1600; year <= 2400; year += 50) {
    const double jd = ERFA_DJ00 + (year - 2000) * 365.25;
    double p76[3][3];
    eraPmat76(jd, 0.0, p76);
    const double gap =
        largest_element_gap(astro::iau1976_precession(ERFA_DJ00, jd), from_erfa(p76));
    EXPECT_LT(gap, 1e-14) << year;
    worst = std::fmax(worst, gap);
  }
  std::printf("  IAU 1976 precession matrix, 1600-2400: largest element difference %.2g\n", worst);
}

// The pole and the perihelion direction of an orbit in its ecliptic axes,
// by ERFA's rotations: Rz(-node) Rx(-i) Rz(-omega) applied to the orbital
// plane's axes.
struct Directions {
  astro::Vector3 pole;
  astro::Vector3 perihelion;
};

Directions erfa_directions(double omega, double node, double inclination) {
  double r[3][3];
  eraIr(r);
  eraRz(-omega * ERFA_DD2R, r);
  eraRx(-inclination * ERFA_DD2R, r);
  eraRz(-node * ERFA_DD2R, r);
  return {{r[0][2], r[1][2], r[2][2]}, {r[0][0], r[1][0], r[2][0]}};
}

TEST(AuthorityFrameChange, RotatedOrbitsKeepTheirPoleAndPerihelion) {
  const Matrix erfa = erfa_ecliptic_j2000_to_1950();
  double worst_arcsec = 0.0;
  int orbits = 0;
  for (double inclination : {0.5, 10.6, 45.0, 89.9, 90.0, 120.0, 172.0}) {
    for (double node = 7.0; node < 360.0; node += 37.0) {
      for (double omega = 3.0; omega < 360.0; omega += 53.0) {
        const astro::OrbitAngles rotated =
            astro::rotate_orbit(astro::ecliptic_j2000_to_1950(), {omega, node, inclination});
        const Directions mine =
            erfa_directions(rotated.arg_perihelion, rotated.node, rotated.inclination);
        const Directions source = erfa_directions(omega, node, inclination);
        const double pole = separation(mine.pole, apply(erfa, source.pole)) * ERFA_DR2AS;
        const double perihelion =
            separation(mine.perihelion, apply(erfa, source.perihelion)) * ERFA_DR2AS;
        EXPECT_LT(pole, 1e-8) << omega << " " << node << " " << inclination;
        EXPECT_LT(perihelion, 1e-8) << omega << " " << node << " " << inclination;
        worst_arcsec = std::fmax(worst_arcsec, std::fmax(pole, perihelion));
        ++orbits;
      }
    }
  }
  std::printf("  %d rotated orbits: pole and perihelion within %.2g arcsec of ERFA's rotation\n",
              orbits, worst_arcsec);
}

}  // namespace
}  // namespace mpeph::authorities
