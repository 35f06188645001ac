// The observer's sky against ERFA's own routines: the altitude, azimuth and
// hour angle of the chain against eraAtco13 given the same inputs, the
// apparent place against eraAtci13, the Moon against eraMoon98 and the
// published times of its phases.
#include "sky/sky.h"

#include <erfa.h>
#include <erfam.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "time/delta_t.h"

namespace mpeph::sky {
namespace {

constexpr double kArcsecond = 1.0 / 3600.0;  // degrees

double jd_of(int year, int month, int day, double hours) {
  double d1 = 0.0;
  double d2 = 0.0;
  eraCal2jd(year, month, day, &d1, &d2);
  return d1 + d2 + hours / 24.0;
}

Vector3 unit_of(double ra_deg, double dec_deg) {
  double p[3];
  eraS2c(ra_deg * ERFA_DD2R, dec_deg * ERFA_DD2R, p);
  return Vector3{p[0], p[1], p[2]};
}

struct SkyCase {
  const char* what;
  Site site;
  double jd_ut;
  double ra_deg;
  double dec_deg;
  double pressure_hpa;
  double temperature_c;
};

// Sites north and south, east and west, high and low; bodies high, low and
// near the pole; with and without air.
const SkyCase kSkyCases[] = {
    {"La Palma, a comet low in the west",
     {28.7606, -17.8816, 2326.0},
     jd_of(2024, 10, 12, 19.5),
     212.0,
     -0.75,
     760.0,
     8.0},
    {"La Palma, no air",
     {28.7606, -17.8816, 2326.0},
     jd_of(2024, 10, 12, 19.5),
     212.0,
     -0.75,
     0.0,
     8.0},
    {"Cape Town, near the zenith",
     {-33.934, 18.477, 20.0},
     jd_of(2029, 4, 13, 21.0),
     120.0,
     -33.0,
     1013.0,
     18.0},
    {"Mauna Kea, near the pole",
     {19.8207, -155.468, 4205.0},
     jd_of(1995, 1, 1, 8.25),
     40.0,
     88.5,
     615.0,
     0.0},
    {"Longyearbyen in winter",
     {78.2232, 15.6469, 10.0},
     jd_of(2025, 12, 21, 0.0),
     300.0,
     20.0,
     1000.0,
     -20.0},
    {"a site at 350 east",
     {51.4779, 350.0, 46.0},
     jd_of(2010, 6, 1, 23.9),
     250.0,
     -10.0,
     1013.0,
     15.0},
};

TEST(SkyAgainstErfa, AltitudeAzimuthAndHourAngleAsAtco13) {
  double largest = 0.0;  // arcseconds, of altitude and azimuth (as an arc)
  for (const SkyCase& c : kSkyCases) {
    SCOPED_TRACE(c.what);
    const Atmosphere air{c.pressure_hpa, c.temperature_c, 0.0, 0.55};
    const SkyAt sky = sky_at(&c.site, air, Instant{c.jd_ut, time::ut_to_tt(c.jd_ut)});
    const Horizontal ours = horizontal_place(sky, unit_of(c.ra_deg, c.dec_deg));
    // ERFA's one call from the catalogue place to the observed place, the
    // date as UTC with UT1 = UTC (the program takes its dates as UT1).
    double aob, zob, hob, dob, rob, eo;
    const int status = eraAtco13(
        c.ra_deg * ERFA_DD2R, c.dec_deg * ERFA_DD2R, 0.0, 0.0, 0.0, 0.0, c.jd_ut, 0.0, 0.0,
        c.site.longitude_deg * ERFA_DD2R, c.site.latitude_deg * ERFA_DD2R, c.site.height_m, 0.0,
        0.0, c.pressure_hpa, c.temperature_c, 0.0, 0.55, &aob, &zob, &hob, &dob, &rob, &eo);
    ASSERT_GE(status, 0);
    EXPECT_NEAR(ours.altitude_deg, 90.0 - zob * ERFA_DR2D, 0.1 * kArcsecond);
    // Azimuth as an arc on the sky.
    double daz = ours.azimuth_deg - aob * ERFA_DR2D;
    daz = std::remainder(daz, 360.0);
    EXPECT_NEAR(daz * std::sin(zob), 0.0, 0.1 * kArcsecond);
    largest = std::max({largest, std::fabs(ours.altitude_deg - (90.0 - zob * ERFA_DR2D)),
                        std::fabs(daz * std::sin(zob))});
    // The hour angle without refraction, as eraAtco13 gives it without air.
    double hob0, unused;
    eraAtco13(c.ra_deg * ERFA_DD2R, c.dec_deg * ERFA_DD2R, 0.0, 0.0, 0.0, 0.0, c.jd_ut, 0.0, 0.0,
              c.site.longitude_deg * ERFA_DD2R, c.site.latitude_deg * ERFA_DD2R, c.site.height_m,
              0.0, 0.0, 0.0, 0.0, 0.0, 0.55, &unused, &zob, &hob0, &unused, &unused, &unused);
    EXPECT_NEAR(ours.unrefracted_altitude_deg, 90.0 - zob * ERFA_DR2D, 0.1 * kArcsecond);
    const double dha = std::remainder(ours.hour_angle_hours * 15.0 - hob0 * ERFA_DR2D, 360.0);
    EXPECT_NEAR(dha * std::cos(c.dec_deg * ERFA_DD2R), 0.0, 0.1 * kArcsecond);
    EXPECT_GE(ours.azimuth_deg, 0.0);
    EXPECT_LT(ours.azimuth_deg, 360.0);
    EXPECT_LE(std::fabs(ours.hour_angle_hours), 12.0);
    if (c.pressure_hpa == 0.0) {
      EXPECT_EQ(ours.altitude_deg, ours.unrefracted_altitude_deg);
    } else if (ours.unrefracted_altitude_deg > 5.0) {
      EXPECT_GT(ours.altitude_deg, ours.unrefracted_altitude_deg);
    }
  }
  std::printf("  altitude and azimuth within %.2g\" of eraAtco13\n", largest / kArcsecond);
}

TEST(SkyAgainstErfa, ApparentPlaceAsAtci13MinusTheEquationOfTheOrigins) {
  for (const SkyCase& c : kSkyCases) {
    SCOPED_TRACE(c.what);
    const double jd_tt = time::ut_to_tt(c.jd_ut);
    const SkyAt geocentre = sky_at(nullptr, Atmosphere{}, Instant{c.jd_ut, jd_tt});
    EXPECT_FALSE(geocentre.has_site);
    const ApparentPlace ours = apparent_place(geocentre, unit_of(c.ra_deg, c.dec_deg));
    double ri, di, eo;
    eraAtci13(c.ra_deg * ERFA_DD2R, c.dec_deg * ERFA_DD2R, 0.0, 0.0, 0.0, 0.0, jd_tt, 0.0, &ri, &di,
              &eo);
    const double ra = eraAnp(ri - eo) * ERFA_DR2D;
    EXPECT_NEAR(std::remainder(ours.ra_hours * 15.0 - ra, 360.0) * std::cos(di), 0.0,
                0.001 * kArcsecond);
    EXPECT_NEAR(ours.dec_degrees, di * ERFA_DR2D, 0.001 * kArcsecond);
  }
}

TEST(SkyAgainstErfa, ApparentPlaceMovesByThePrecessionSinceJ2000) {
  // Some 50" a year along the ecliptic: at the equinox point about 46" of
  // right ascension a year; 24.8 years after J2000.0, 0.32 degrees.
  const double jd = jd_of(2024, 10, 12, 0.0);
  const SkyAt sky = sky_at(nullptr, Atmosphere{}, Instant{jd, time::ut_to_tt(jd)});
  const ApparentPlace place = apparent_place(sky, unit_of(0.0, 0.0));
  EXPECT_NEAR(place.ra_hours * 15.0, 0.32, 0.02);
}

TEST(SkyMoon, IsErfaMoon98SeenFromTheSite) {
  const Site site{28.7606, -17.8816, 2326.0};
  const double jd = jd_of(2024, 10, 12, 21.0);
  const double jd_tt = time::ut_to_tt(jd);
  const SkyAt sky = sky_at(&site, Atmosphere{}, Instant{jd, jd_tt});
  double moon[2][3];
  eraMoon98(jd_tt, 0.0, moon);
  EXPECT_NEAR(sky.moon_from_observer.x + sky.observer_gcrs.x, moon[0][0], 1e-15);
  EXPECT_NEAR(sky.moon_from_observer.y + sky.observer_gcrs.y, moon[0][1], 1e-15);
  EXPECT_NEAR(sky.moon_from_observer.z + sky.observer_gcrs.z, moon[0][2], 1e-15);
  // The observer stands an Earth radius from the centre: the WGS84 vector
  // of the site.
  double xyz[3];
  eraGd2gc(ERFA_WGS84, site.longitude_deg * ERFA_DD2R, site.latitude_deg * ERFA_DD2R, site.height_m,
           xyz);
  const double radius_au =
      std::sqrt(xyz[0] * xyz[0] + xyz[1] * xyz[1] + xyz[2] * xyz[2]) / ERFA_DAU;
  const Vector3& o = sky.observer_gcrs;
  EXPECT_NEAR(std::sqrt(o.x * o.x + o.y * o.y + o.z * o.z), radius_au, 1e-12);
}

TEST(SkyMoon, IlluminatedFractionAtThePublishedPhases) {
  struct Phase {
    const char* what;
    double jd_ut;
    double fraction;
    double tolerance;
  };
  // The phases of October 2024 as the almanacs publish them (UT).
  const Phase phases[] = {
      {"new moon 2024-10-02 18:49", jd_of(2024, 10, 2, 18.0 + 49.0 / 60.0), 0.0, 0.002},
      {"first quarter 2024-10-10 18:55", jd_of(2024, 10, 10, 18.0 + 55.0 / 60.0), 0.5, 0.01},
      {"full moon 2024-10-17 11:26", jd_of(2024, 10, 17, 11.0 + 26.0 / 60.0), 1.0, 0.002},
      {"last quarter 2024-10-24 08:03", jd_of(2024, 10, 24, 8.0 + 3.0 / 60.0), 0.5, 0.01},
  };
  for (const Phase& p : phases) {
    SCOPED_TRACE(p.what);
    const SkyAt sky = sky_at(nullptr, Atmosphere{}, Instant{p.jd_ut, time::ut_to_tt(p.jd_ut)});
    EXPECT_NEAR(moon_illuminated_fraction(sky), p.fraction, p.tolerance);
  }
}

TEST(SkySeparation, ofDirections) {
  EXPECT_NEAR(separation_deg(unit_of(10.0, 20.0), unit_of(10.0, 20.0)), 0.0, 1e-12);
  EXPECT_NEAR(separation_deg(unit_of(0.0, 0.0), unit_of(90.0, 0.0)), 90.0, 1e-12);
  EXPECT_NEAR(separation_deg(unit_of(0.0, 89.0), unit_of(180.0, 89.0)), 2.0, 1e-12);
  EXPECT_NEAR(separation_deg(unit_of(0.0, 0.0), Vector3{-5.0, 0.0, 0.0}), 180.0, 1e-12);
}

TEST(SkyAtmosphere, StandardAtmosphereAtHeights) {
  const Atmosphere sea = standard_atmosphere(0.0);
  EXPECT_DOUBLE_EQ(sea.pressure_hpa, 1013.25);
  EXPECT_NEAR(sea.temperature_c, 15.0, 1e-12);
  const Atmosphere mountain = standard_atmosphere(2326.0);
  EXPECT_NEAR(mountain.temperature_c, 15.0 - 6.5 * 2.326, 1e-9);
  // The estimate: 1013.25 exp(-2326 / 8442.8) = 769.25 hPa, within 1 % of
  // the standard atmosphere's own barometric law, 1013.25 (1 - 2.25577e-5
  // h)^5.25588 = 763.4 hPa.
  EXPECT_NEAR(mountain.pressure_hpa, 769.25, 0.01);
  EXPECT_NEAR(mountain.pressure_hpa / 763.4, 1.0, 0.01);
  EXPECT_DOUBLE_EQ(standard_atmosphere(-400.0).pressure_hpa, 1013.25);
  EXPECT_NEAR(standard_atmosphere(20000.0).temperature_c, -56.5, 1e-9);
}

TEST(SkyFrames, FrameBiasIsTwentyMilliarcseconds) {
  const Vector3 pole = icrs_from_j2000(Vector3{0.0, 0.0, 1.0});
  const double tilt = std::acos(pole.z) * ERFA_DR2D / kArcsecond;
  EXPECT_GT(tilt, 0.005);
  EXPECT_LT(tilt, 0.03);
}

}  // namespace
}  // namespace mpeph::sky
