#include "astro/solar.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

#include "astro/constants.h"
#include "astro/newcomb_precession.h"
#include "astro/solar_terms.h"
#include "tests/astro/near.h"

namespace mpeph::astro {
namespace {

using testing::dot;
using testing::length;
using testing::near;

constexpr double kSixDecimals = 5e-7;

struct ReferenceSun {
  double jd;
  Vector3 sun;
  double distance;
};

// Reference positions of the Sun (rectangular, AU, equator and equinox of
// 1950.0) to six decimals at 1950.0, 1900 and 2000.
TEST(SolarPosition, ReferencePositionsBeforeAtAndAfter1950CatchWrongTermsOrPrecession) {
  const ReferenceSun cases[] = {
      {2433282.5, {0.170924, -0.888329, -0.385258}, 0.983243},  // 1950.0, no precession
      {2415020.0, {0.176529, -0.887387, -0.384966}, 0.983268},  // 1900, forward rotation
      {2451545.0, {0.165329, -0.889342, -0.385575}, 0.983327},  // 2000, transposed rotation
  };
  for (const ReferenceSun& c : cases) {
    SCOPED_TRACE(c.jd);
    const Vector3 sun = solar_position(c.jd);
    EXPECT_TRUE(near(sun, c.sun, kSixDecimals));
    EXPECT_TRUE(near(length(sun), c.distance, kSixDecimals));
  }
}

TEST(SolarPosition, LatitudeCoefficientsAddUpTo1725) {
  // A mistyped or misplaced latitude coefficient changes this checksum.
  long total = 0;
  for (const LunarLatitudeTerm& t : kLunarLatitudeTerms) total += std::abs(t.latitude_sin);
  for (const PlanetaryTerm& t : kPlanetaryTerms) {
    total += std::abs(t.latitude_cos) + std::abs(t.latitude_sin);
  }
  EXPECT_EQ(total, 1725);
}

TEST(SolarPosition, MercuryRowsCarryNoLatitudeAndRowsStayGroupedByPlanet) {
  Planet previous = Planet::mercury;
  for (const PlanetaryTerm& t : kPlanetaryTerms) {
    EXPECT_GE(static_cast<int>(t.planet), static_cast<int>(previous));
    previous = t.planet;
    if (t.planet == Planet::mercury) {
      EXPECT_EQ(t.latitude_cos, 0);
      EXPECT_EQ(t.latitude_sin, 0);
    }
  }
}

TEST(SolarPosition, LatitudeNeverExceeds1725MilliarcsecondsOverCenturies) {
  const double bound = 1725.0 / kMasPerRadian;
  for (double jd = 2300000.5; jd < 2600000.0; jd += 997.3) {
    const double latitude = solar_coordinates_of_date(jd).latitude;
    ASSERT_LE(std::fabs(latitude), bound) << "jd " << jd;
  }
}

TEST(SolarPosition, ObliquityAt1900IsTheConstantTermOnly) {
  EXPECT_EQ(solar_coordinates_of_date(2415020.0).obliquity, 23.4522944 / 57.29577951308232);
}

TEST(SolarPosition, RectangularVectorPointsAlongLongitudeLatitudeAndRadius) {
  // The vector of date is recovered from the 1950.0 vector with the transpose
  // of the precession (whose columns are the images of the axes); it must
  // point along the ecliptic longitude and latitude at the distance R.
  for (const double jd : {2415020.0, 2433282.5, 2447800.5, 2451545.0, 2488128.5}) {
    SCOPED_TRACE(jd);
    const SolarCoordinatesOfDate polar = solar_coordinates_of_date(jd);
    const Vector3 sun = solar_position(jd);
    const Vector3 of_date{dot(precess_to_1950(jd, {1, 0, 0}), sun),
                          dot(precess_to_1950(jd, {0, 1, 0}), sun),
                          dot(precess_to_1950(jd, {0, 0, 1}), sun)};
    const double ce = std::cos(polar.obliquity);
    const double se = std::sin(polar.obliquity);
    const Vector3 ecliptic{of_date.x, ce * of_date.y + se * of_date.z,
                           -se * of_date.y + ce * of_date.z};
    const Vector3 expected{polar.radius * std::cos(polar.latitude) * std::cos(polar.longitude),
                           polar.radius * std::cos(polar.latitude) * std::sin(polar.longitude),
                           polar.radius * std::sin(polar.latitude)};
    EXPECT_TRUE(near(ecliptic, expected, 1e-14));
  }
}

// The place of solar_motion is solar_position's to the bit, at dates of
// four centuries and either side of 1950.0, where the precession's rotation
// changes its form.
TEST(SolarMotion, ItsPlaceIsTheSunsPlaceToTheBit) {
  for (double jd = 2305447.5; jd < 2488069.5; jd += 365.2422 * 3.7 + 0.123) {
    SCOPED_TRACE(jd);
    const Vector3 plain = solar_position(jd);
    const SolarMotion moving = solar_motion(jd);
    EXPECT_EQ(moving.position.x, plain.x);
    EXPECT_EQ(moving.position.y, plain.y);
    EXPECT_EQ(moving.position.z, plain.z);
  }
  for (const double jd : {kJd1950 - 0.75, kJd1950, kJd1950 + 0.25}) {
    EXPECT_EQ(solar_motion(jd).position.y, solar_position(jd).y) << jd;
  }
}

// The velocity is the derivative of the same places: beside the difference
// of solar_position an eighth and a quarter of a day either side,
// extrapolated (Richardson; nearer, the places' rounding shows), it agrees
// to 1e-11 AU a day (the Earth moves 0.0172 AU a
// day; the Moon's pull changes that by 1e-5, the planets' by 1e-7, the
// precession of the axes by 7e-7): every term's rate and the axes' turning
// are in it.  Dates over four centuries, 1950.0 among them.
TEST(SolarMotion, ItsVelocityIsTheDerivativeOfThePlaces) {
  const auto difference = [](double jd, double h) {
    const Vector3 after = solar_position(jd + h);
    const Vector3 before = solar_position(jd - h);
    return Vector3{(after.x - before.x) / (2.0 * h), (after.y - before.y) / (2.0 * h),
                   (after.z - before.z) / (2.0 * h)};
  };
  constexpr double kH = 1.0 / 8.0;
  double largest = 0.0;
  for (double jd = 2305447.5; jd < 2488069.5; jd += 365.2422 * 7.3 + 11.37) {
    for (const double date : {jd, kJd1950}) {
      SCOPED_TRACE(date);
      const Vector3 one = difference(date, kH);
      const Vector3 two = difference(date, 2.0 * kH);
      const Vector3 extrapolated{(4.0 * one.x - two.x) / 3.0, (4.0 * one.y - two.y) / 3.0,
                                 (4.0 * one.z - two.z) / 3.0};
      const Vector3 v = solar_motion(date).velocity;
      EXPECT_TRUE(near(v, extrapolated, 1e-11));
      EXPECT_NEAR(length(v), 0.0172, 0.0004);
      largest = std::max(largest, length(Vector3{v.x - extrapolated.x, v.y - extrapolated.y,
                                                 v.z - extrapolated.z}));
    }
  }
  RecordProperty("largest_difference_au_per_day", std::to_string(largest));
}

// The velocity of the main terms leaves out the planetary terms' rates and
// the turning of the axes: the same place to the bit, a velocity within
// 2.5e-6 AU a day of the full one (the bound the rows rely on) over
// 1600-2400, and truly without them (off by more than 5e-7 somewhere).
TEST(SolarMotion, TheMainTermsVelocityStaysWithinItsBound) {
  double largest = 0.0;
  for (double jd = 2305447.5; jd < 2488069.5; jd += 3.37) {
    const SolarMotion full = solar_motion(jd);
    const SolarMotion main = solar_motion(jd, SolarVelocity::main_terms);
    ASSERT_EQ(main.position.x, full.position.x) << jd;
    ASSERT_EQ(main.position.z, full.position.z) << jd;
    const Vector3 d{main.velocity.x - full.velocity.x, main.velocity.y - full.velocity.y,
                    main.velocity.z - full.velocity.z};
    largest = std::max(largest, length(d));
  }
  EXPECT_LT(largest, 2.5e-6);
  EXPECT_GT(largest, 5e-7);
}

}  // namespace
}  // namespace mpeph::astro
