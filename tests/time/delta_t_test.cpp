// Tests of Delta T.  Expected values: the table of observed values in
// Espenak and Meeus, "Five Millennium Canon of Solar Eclipses",
// NASA/TP-2006-214141 (2006), table 1 (from the Astronomical Almanac and the
// IERS), and the canon's own expressions evaluated by hand.
#include "time/delta_t.h"

#include <gtest/gtest.h>

#include <cmath>

#include "time/calendar.h"

namespace mpeph::time {
namespace {

double jd_of_year(int year) { return calendar_to_jd(year, 1, 1.0); }

TEST(DeltaT, FollowsThePublishedValuesAtTheStartOfEachDecadeSince1900) {
  struct Case {
    int year;
    double published;  // seconds, rounded to 0.1 s
  };
  const Case cases[] = {
      {1900, -2.7}, {1910, 10.4}, {1920, 21.2}, {1930, 24.0}, {1940, 24.3},
      {1950, 29.1}, {1960, 33.1}, {1970, 40.2}, {1980, 50.5}, {1990, 56.9},
      {2000, 63.8}, {2010, 66.1}, {2020, 69.4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.year);
    EXPECT_NEAR(delta_t_seconds(jd_of_year(c.year)), c.published, 0.5);
  }
}

TEST(DeltaT, FollowsTheCanonsValuesOfEarlierCenturies) {
  // The canon's table 1 (from Morrison and Stephenson 2004), rounded to 10 s
  // before 1600 and to 1 s after.
  struct Case {
    int year;
    double published;
    double rounding;
  };
  const Case cases[] = {
      {-500, 17190.0, 20.0}, {0, 10580.0, 10.0}, {1000, 1570.0, 10.0},
      {1600, 120.0, 1.0},    {1700, 9.0, 1.0},   {1800, 14.0, 1.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.year);
    EXPECT_NEAR(delta_t_seconds(jd_of_year(c.year)), c.published, c.rounding);
  }
}

TEST(DeltaT, HasNoJumpWhereOneSourceHandsOverToTheNext) {
  // The canon's pieces meet within a quarter of a second; the observed
  // table meets the expressions within 0.2 s at 1973 and exactly at its end.
  const double joins[] = {-500, 500,  1600, 1700, 1800, 1860, 1900,
                          1920, 1941, 1961, 1973, 2024, 2050, 2150};
  for (const double year : joins) {
    SCOPED_TRACE(year);
    const double jd = 2451544.5 + (year - 2000.0) * 365.2425;
    const double before = delta_t_seconds(jd - 1e-6);
    const double after = delta_t_seconds(jd + 1e-6);
    EXPECT_LT(std::fabs(after - before), 0.3) << before << " -> " << after;
  }
}

TEST(DeltaT, ObservedYearsRunSmoothly) {
  // The Earth's rotation changes its rate slowly: from one year to the next
  // the yearly change of Delta T moves by less than 0.3 s (1984-1986 comes
  // closest).  A mistyped observation stands out as a kink.
  for (int year = 1974; year <= 2023; ++year) {
    SCOPED_TRACE(year);
    const double before = delta_t_seconds(jd_of_year(year - 1));
    const double at = delta_t_seconds(jd_of_year(year));
    const double after = delta_t_seconds(jd_of_year(year + 1));
    EXPECT_LT(std::fabs((after - at) - (at - before)), 0.3);
  }
}

TEST(DeltaT, GrowsAfterTheLastObservationAtTheCanonsRate) {
  // 2024.0 to 2030.0 by the canon's 2005-2050 expression
  // 62.92 + 0.32217 t + 0.005589 t^2 (t in years from 2000):
  // (9.6651 + 5.0301) - (7.73208 + 3.219264) = 3.743856 s.
  const double jd_2024 = 2451544.5 + 24.0 * 365.2425;
  const double jd_2030 = 2451544.5 + 30.0 * 365.2425;
  EXPECT_NEAR(delta_t_seconds(jd_2030) - delta_t_seconds(jd_2024), 3.743856, 1e-9);
  // And it starts at the observed value there, not at the canon's 73.9 s.
  EXPECT_NEAR(delta_t_seconds(jd_2024), 69.2, 0.1);
}

TEST(DeltaT, IsAValueForEveryFiniteDateAndNotANumberForNone) {
  for (const double jd : {0.0, -1e7, 1e7, 2451545.0}) {
    EXPECT_TRUE(std::isfinite(delta_t_seconds(jd))) << jd;
  }
  EXPECT_TRUE(std::isnan(delta_t_seconds(NAN)));
}

TEST(DeltaT, EphemerisTimeIsUniversalTimePlusDeltaT) {
  const double ut = 2451544.5;  // 2000 January 1.0 UT
  EXPECT_NEAR((ut_to_tt(ut) - ut) * kSecondsPerDay, 63.83, 0.01);
}

}  // namespace
}  // namespace mpeph::time
