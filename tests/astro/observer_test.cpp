// Tests of the observer's place.  Expected values: the WGS84 ellipsoid's
// published radii, the definition of GMST at J2000.0 (Aoki et al. 1982) and
// the published length of the sidereal day.  The comparison with ERFA is in
// tests/authorities.
#include "astro/observer.h"

#include <gtest/gtest.h>

#include <cmath>

#include "astro/constants.h"
#include "astro/newcomb_precession.h"
#include "tests/astro/near.h"

namespace mpeph::astro {
namespace {

using testing::kTruePi;
using testing::length;
using testing::near;

constexpr double kAu = 149597870700.0;  // metres

TEST(ObserverSite, LiesOnTheWgs84EllipsoidAtItsAxes) {
  struct Case {
    Site site;
    Vector3 metres;
  };
  const Case cases[] = {
      // The equatorial radius 6378137 m; the polar radius 6356752.3142 m.
      {{0.0, 0.0, 0.0}, {6378137.0, 0.0, 0.0}},
      {{0.0, 90.0, 0.0}, {0.0, 6378137.0, 0.0}},
      {{0.0, -90.0, 100.0}, {0.0, -6378237.0, 0.0}},
      {{90.0, 0.0, 0.0}, {0.0, 0.0, 6356752.3142}},
      {{-90.0, 123.0, 2000.0}, {0.0, 0.0, -6358752.3142}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.site.latitude_deg);
    SCOPED_TRACE(c.site.longitude_deg);
    const Vector3 v = site_earth_fixed(c.site);
    EXPECT_TRUE(near(Vector3{v.x * kAu, v.y * kAu, v.z * kAu}, c.metres, 1e-3));
  }
}

TEST(ObserverSite, GeocentricLatitudeIsBelowTheGeodeticOne) {
  // At 45 degrees geodetic the geocentric latitude is 44 deg 48' 27.7"
  // (the angle of the vertical 11' 32.3" = 692.7" more), a textbook figure.
  const Vector3 v = site_earth_fixed({45.0, 10.0, 0.0});
  const double geocentric =
      std::atan2(v.z, std::hypot(v.x, v.y)) * 180.0 / kTruePi * 3600.0;  // arcseconds
  EXPECT_NEAR(45.0 * 3600.0 - geocentric, 692.7, 0.2);
  EXPECT_NEAR(std::atan2(v.y, v.x) * 180.0 / kTruePi, 10.0, 1e-12);
}

TEST(SiderealTime, IsTheDefinedValueAtJ2000AndGainsTheSiderealDaysExcess) {
  // GMST at 2000 January 1, 12h UT1 is 18h 41m 50.54841s.
  const double seconds_at_j2000 = 18.0 * 3600.0 + 41.0 * 60.0 + 50.54841;
  EXPECT_NEAR(gmst_1982(time::UtInstant{kJdJ2000}), seconds_at_j2000 / 86400.0 * 2.0 * kTruePi,
              1e-11);
  // A mean solar day later the sidereal time is 3m 56.5554s further on.
  for (const double jd : {2415020.5, 2451544.5, 2462000.25}) {
    double gain = gmst_1982(time::UtInstant{jd + 1.0}) - gmst_1982(time::UtInstant{jd});
    if (gain < 0.0) gain += 2.0 * kTruePi;
    EXPECT_NEAR(gain / (2.0 * kTruePi) * 86400.0, 3.0 * 60.0 + 56.5554, 1e-3) << jd;
  }
}

TEST(SiderealTime, StaysWithinOneTurn) {
  for (const double jd : {2433282.5, 2451545.0, 2451545.5, 2488069.7, 1721057.5}) {
    const double theta = gmst_1982(time::UtInstant{jd});
    EXPECT_GE(theta, 0.0) << jd;
    EXPECT_LT(theta, 2.0 * kPi) << jd;
  }
}

TEST(ObserverPosition, TurnsAboutThePoleOfTheDateAndKeepsItsDistance) {
  const Vector3 site = site_earth_fixed({48.0, 11.0, 500.0});
  const double jd = 2462239.5;  // 2029 April 13.0
  const Vector3 a = observer_position_1950(site, time::UtInstant{jd}, time::TtInstant{jd});
  EXPECT_NEAR(length(a), length(site), 1e-18);
  // Half a sidereal day later (the same precession) the observer is on the
  // far side of the Earth's axis of the date, as high above its equator:
  // the two vectors add up to twice the height along the pole of the date.
  const double half_sidereal_day = 0.5 * 0.99726956633;
  const Vector3 b =
      observer_position_1950(site, time::UtInstant{jd + half_sidereal_day}, time::TtInstant{jd});
  const Vector3 pole = precess_to_1950(jd, {0.0, 0.0, 1.0});
  EXPECT_TRUE(near(testing::sum(a, b), testing::scaled(pole, 2.0 * site.z), 1e-9 * length(site)));
}

}  // namespace
}  // namespace mpeph::astro
