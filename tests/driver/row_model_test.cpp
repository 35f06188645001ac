// The row model: what the options change in every row (UT dates, J2000.0,
// a site), each against the classic row it departs from.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "astro/iau1976_precession.h"
#include "astro/observer.h"
#include "astro/rotation.h"
#include "driver/observables.h"
#include "time/delta_t.h"

namespace mpeph::driver {
namespace {

using table::EphemerisRow;

// 1 Ceres in 1989 (dates of October to December), far from the poles, so
// that right ascension keeps its hundredths.
const astro::OrbitGeometry kOrbit =
    astro::orbit_geometry({73.0, 80.0, 10.6, 2.55, 0.08, {1989, 10, 1.0}});
constexpr double kTableDate = 2447830.25;  // 1989 October 31, 18h

elements::OrbitElements ceres() {
  elements::OrbitElements e;
  e.abs_magnitude = 3.3;
  e.slope = 0.12;
  return e;
}

EphemerisRow row_of(double jd, const RowModel& model) {
  return compute_observables(jd, ceres(), kOrbit, model);
}

// The unit vector of a row's right ascension and declination.
astro::Vector3 direction_of(const EphemerisRow& row) {
  EXPECT_EQ(row.ra_precision, table::RaPrecision::hundredths);
  const double ra = (row.ra_hours + row.ra_minutes / 60.0) * std::numbers::pi / 12.0;
  const double dec = (row.dec_degrees + row.dec_minutes / 60.0) * std::numbers::pi / 180.0;
  return {std::cos(dec) * std::cos(ra), std::cos(dec) * std::sin(ra), std::sin(dec)};
}

double angle_between(const astro::Vector3& a, const astro::Vector3& b) {
  const astro::Vector3 d{a.x - b.x, a.y - b.y, a.z - b.z};
  return 2.0 * std::asin(std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z) / 2.0);
}

void expect_same_date(const EphemerisRow& a, const EphemerisRow& b) {
  EXPECT_EQ(a.year, b.year);
  EXPECT_EQ(a.month, b.month);
  EXPECT_EQ(a.day, b.day);
}

TEST(RowModel, TheClassicModelGivesTheClassicRow) {
  const RowModel classic;
  ASSERT_TRUE(classic.classic());
  EXPECT_FALSE(classic.dates_in_ut());
  const EphemerisRow a = row_of(kTableDate, classic);
  const EphemerisRow b = compute_observables(kTableDate, ceres(), kOrbit);
  expect_same_date(a, b);
  EXPECT_EQ(a.ra_hours, b.ra_hours);
  EXPECT_EQ(a.ra_minutes, b.ra_minutes);
  EXPECT_EQ(a.dec_degrees, b.dec_degrees);
  EXPECT_EQ(a.dec_minutes, b.dec_minutes);
  EXPECT_EQ(a.delta, b.delta);
  EXPECT_EQ(a.magnitude, b.magnitude);
}

// A UT date is computed at its TT, Delta T later, and printed as given.
TEST(RowModel, UniversalTimeDatesAreComputedAtTheirTerrestrialTime) {
  const RowModel ut{rows::RowModel{rows::RowModel{.universal_time = true}}};
  ASSERT_FALSE(ut.classic());
  const EphemerisRow row = row_of(kTableDate, ut);
  const EphemerisRow at_tt =
      compute_observables(time::tt_of(time::UtInstant{kTableDate}).jd, ceres(), kOrbit);
  expect_same_date(row, compute_observables(kTableDate, ceres(), kOrbit));
  EXPECT_LT(angle_between(direction_of(row), direction_of(at_tt)), 1e-12);
  EXPECT_NEAR(row.delta, at_tt.delta, 1e-14);
  EXPECT_NEAR(row.r, at_tt.r, 1e-14);
  // Delta T (some 56 s in 1989) moves Ceres visibly against the ET row.
  const EphemerisRow at_et = compute_observables(kTableDate, ceres(), kOrbit);
  EXPECT_GT(angle_between(direction_of(row), direction_of(at_et)), 1e-7);
}

TEST(RowModel, TheJ2000PlaceIsThe1950PlacePrecessed) {
  const RowModel j2000{rows::RowModel{.to_j2000 = astro::precession_1950_to_j2000()}};
  const EphemerisRow row = row_of(kTableDate, j2000);
  const EphemerisRow b1950 = compute_observables(kTableDate, ceres(), kOrbit);
  const astro::Vector3 precessed =
      astro::rotate(astro::precession_1950_to_j2000(), direction_of(b1950));
  EXPECT_LT(angle_between(direction_of(row), precessed), 1e-11);
  EXPECT_GT(angle_between(direction_of(row), direction_of(b1950)), 1e-3);  // some 0.7 degrees
  EXPECT_NEAR(row.delta, b1950.delta, 1e-14);
}

// Seen from a site the object moves by the observer's parallax at most: the
// Earth's radius seen from the object, and Delta changes by that radius at
// most.  The site's dates are UT whether or not the model says so.
TEST(RowModel, ASiteMovesThePlaceByTheParallaxAndTakesUniversalTime) {
  constexpr double kEarthRadiusAu = 6378137.0 / 149597870700.0;
  const astro::Vector3 site = astro::site_earth_fixed({-33.934, 18.477, 20.0});
  const RowModel from_site{rows::RowModel{.universal_time = true, .site_fixed = site}};
  const RowModel site_alone{rows::RowModel{.site_fixed = site}};
  EXPECT_TRUE(site_alone.dates_in_ut());
  const EphemerisRow row = row_of(kTableDate, from_site);
  const EphemerisRow geocentric =
      row_of(kTableDate, RowModel{rows::RowModel{.universal_time = true}});
  expect_same_date(row, geocentric);
  const double parallax = angle_between(direction_of(row), direction_of(geocentric));
  EXPECT_GT(parallax, 0.0);
  EXPECT_LE(parallax, kEarthRadiusAu / geocentric.delta * 1.0001);
  EXPECT_GT(std::fabs(row.delta - geocentric.delta), 0.0);
  EXPECT_LE(std::fabs(row.delta - geocentric.delta), kEarthRadiusAu);
  const EphemerisRow alone = row_of(kTableDate, site_alone);
  EXPECT_EQ(alone.ra_minutes, row.ra_minutes);
  EXPECT_EQ(alone.dec_minutes, row.dec_minutes);
  EXPECT_EQ(alone.delta, row.delta);
}

}  // namespace
}  // namespace mpeph::driver
