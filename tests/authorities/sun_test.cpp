// The Sun: mpeph's solar_position (Newcomb's theory, precessed to 1950.0 with
// Newcomb's angles) against the reverse of ERFA's heliocentric Earth.
//   Authority: ERFA 2.0.0 eraEpv00 (the Earth, ICRS, a fit to the VSOP2000
//   and DE405 ephemerides), eraBp00 (frame bias), eraPmat76 (IAU 1976
//   precession J2000.0 -> 1950.0).
//   Span: a thousand dates over 1900-2100, and single dates of 1600-2400.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "authorities/erfa_reference.h"
#include "astro/solar.h"

namespace mpeph::authorities {
namespace {

void record(const char* key, double value) {
  ::testing::Test::RecordProperty(key, std::to_string(value));
  std::printf("  %s = %.9g\n", key, value);
}

// Over 1900-2100 both sides are at their best.  Newcomb's theory, with the
// perturbations it carries, is good to about 1" in longitude there; and the
// two 1950.0 frames differ by the precession of the two systems over at most
// 1.5 centuries from 1950 (the IAU 1976 value exceeds Newcomb's by 1.1" per
// century, see precession_test.cpp).  Tolerance: 3" in direction, the sum of
// the two, and 1e-5 AU in distance (Newcomb's radius vector is good to a few
// units of 1e-6 of its logarithm, and the terms it omits reach about 1e-5).
TEST(AuthoritySun, WithinTheTheorysAccuracyOfEraEpv00Over1900To2100) {
  const SunGap& gap = sun_gap_1900_2100();
  std::printf("Sun, 1000 dates 1900-2100:\n");
  record("sun_max_angle_arcsec", gap.max_angle_arcsec);
  record("sun_max_angle_at_jd", gap.angle_at_jd);
  record("sun_max_radius_au", gap.max_radius_au);
  record("sun_max_radius_at_jd", gap.radius_at_jd);
  record("sun_max_vector_au", gap.max_vector_au);
  record("sun_max_vector_at_jd", gap.vector_at_jd);
  EXPECT_LT(gap.max_angle_arcsec, 3.0);
  EXPECT_LT(gap.max_radius_au, 1e-5);
}

TEST(AuthoritySun, FarFromTheTwentiethCentury) {
  // jd, year.
  const double dates[][2] = {{2305447.5, 1600}, {2341972.5, 1700}, {2378496.5, 1800},
                             {2524593.5, 2200}, {2561117.5, 2300}, {2597641.5, 2400}};
  for (const auto& d : dates) {
    const astro::Vector3 mine = astro::solar_position(d[0]);
    const astro::Vector3 erfa = sun_geocentric_1950(d[0]);
    const double angle = separation(mine, erfa) * 206264.80624709636;
    std::printf("  Sun at %.0f: %.3f arcsec, %.3g AU\n", d[1], angle,
                length(mine) - length(erfa));
  }
}

}  // namespace
}  // namespace mpeph::authorities
