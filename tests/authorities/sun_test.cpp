// The Sun: mpeph's solar_position (Newcomb's theory, precessed to 1950.0 with
// Newcomb's angles) against the reverse of ERFA's heliocentric Earth.
//   Authority: ERFA 2.0.0 eraEpv00 (the Earth, ICRS, a fit to the VSOP2000
//   and DE405 ephemerides), eraBp00 (frame bias), eraPmat76 (IAU 1976
//   precession J2000.0 -> 1950.0).
//   Span: a thousand dates over 1900-2100, and single dates of 1600-2400.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>

#include "astro/solar.h"
#include "authorities/erfa_reference.h"

namespace mpeph::authorities {
namespace {

constexpr double kArcsecondsPerRadian = 206264.80624709636;

void record(const char* key, double value) {
  ::testing::Test::RecordProperty(key, std::to_string(value));
  std::printf("  %s = %.9g\n", key, value);
}

// Over 1900-2100 both sides are at their best: eraEpv00 is good to a few
// 0.01" there, and Newcomb's theory, with the perturbations mpeph carries, to
// about 1" in longitude.  The two precessions differ by 1.1" per century
// (precession_test.cpp), but Newcomb's mean longitude of date carries his
// own precession, which precess_to_1950 takes off again, so that difference
// stays out of the Sun's place in 1950.0.  Tolerance: 1.5" in direction,
// the theory's 1" with room for what a thousand sampled dates miss, and
// 5e-6 AU in distance (the log R terms the theory drops, below 1e-9 each,
// add up to a few 1e-6 AU).
TEST(AuthoritySun, WithinTheTheorysAccuracyOfEraEpv00Over1900To2100) {
  const SunGap& gap = sun_gap_1900_2100();
  std::printf("  Sun, 1000 dates 1900-2100:\n");
  record("sun_max_angle_arcsec", gap.max_angle_arcsec);
  record("sun_max_angle_at_jd", gap.angle_at_jd);
  record("sun_max_radius_au", gap.max_radius_au);
  record("sun_max_radius_at_jd", gap.radius_at_jd);
  record("sun_max_vector_au", gap.max_vector_au);
  record("sun_max_vector_at_jd", gap.vector_at_jd);
  EXPECT_LT(gap.max_angle_arcsec, 1.5);
  EXPECT_LT(gap.max_radius_au, 5e-6);
}

// Single dates four centuries either side.  eraEpv00 warns (status 1) that
// it is used outside 1900-2100, where its fit is good to some 0.1" still;
// Newcomb's polynomials in time hold up as well.  Tolerance: 2".
TEST(AuthoritySun, FarFromTheTwentiethCentury) {
  struct Date {
    double jd;
    int year;  // January 1.0 of
  };
  for (const Date d : {Date{2305447.5, 1600}, Date{2341972.5, 1700}, Date{2378496.5, 1800},
                       Date{2524593.5, 2200}, Date{2561117.5, 2300}, Date{2597641.5, 2400}}) {
    const astro::Vector3 mine = astro::solar_position(d.jd);
    const astro::Vector3 erfa = sun_geocentric_1950(d.jd);
    const double angle = separation(mine, erfa) * kArcsecondsPerRadian;
    const double radius = length(mine) - length(erfa);
    std::printf("  Sun on %d January 1.0: %.3f arcsec, %.2g AU\n", d.year, angle, radius);
    EXPECT_LT(angle, 2.0) << d.year;
    EXPECT_LT(std::fabs(radius), 5e-6) << d.year;
  }
}

}  // namespace
}  // namespace mpeph::authorities
