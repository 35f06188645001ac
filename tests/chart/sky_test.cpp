// Star and figure files, and the precession of their J2000.0 places to 1950.0.
#include "chart/sky.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "chart_support.h"

#ifdef MPEPH_HAVE_ERFA
#include <erfa.h>
#endif

namespace mpeph::chart {
namespace {

constexpr double kArcsecond = std::numbers::pi / 180.0 / 3600.0;

TEST(StarFile, ReadsTheCatalogueForm) {
  const auto text = read_file(testing::fixture_path("stars.txt"));
  ASSERT_TRUE(text);
  const Catalogue<Star> stars = read_stars(*text);
  EXPECT_EQ(stars.bad_lines, 0);
  ASSERT_EQ(stars.items.size(), 5u);
  EXPECT_EQ(stars.items[0].name, " 87Alp Tau");
  EXPECT_DOUBLE_EQ(stars.items[0].magnitude, 0.85);
  // The stored place is the 1950.0 one: the SAO catalogue gives Aldebaran
  // at 4h 33m 03.0s, +16 24' 38" for 1950.0 (which also holds fifty years of
  // its proper motion, under 10").
  EXPECT_NEAR(stars.items[0].place.ra / (std::numbers::pi / 12.0), 4.0 + 33.0 / 60.0 + 3.0 / 3600.0,
              2.0 / 3600.0);
  EXPECT_NEAR(stars.items[0].place.dec / (std::numbers::pi / 180.0),
              16.0 + 24.0 / 60.0 + 38.0 / 3600.0, 12.0 / 3600.0);
}

TEST(StarFile, BadLinesAreCountedAndSkipped) {
  const Catalogue<Star> stars = read_stars(
      "# comment\n\n 10.0 1.0 2.0 \"name\"\nnot a star\n 95.0 1.0 2.0\n 10.0 25.0 2.0\n 10.0 1.0\n"
      "-10.0 2.0 3.5\r\n");
  ASSERT_EQ(stars.items.size(), 2u);
  EXPECT_EQ(stars.items[0].name, "name");
  EXPECT_EQ(stars.first_bad_line, 4);
  EXPECT_EQ(stars.bad_lines, 4);
}

// A line longer than any catalogue's is a bad line; reading stops at the
// most items a chart takes, and says so.
TEST(StarFile, BoundsOfLinesAndItems) {
  const std::string star = " 10.0 1.0 2.0\n";
  const Catalogue<Star> long_line =
      read_stars(star + " 10.0 1.0 2.0 \"" + std::string(kMaxCatalogueLine, 'x') + "\"\n" + star);
  EXPECT_EQ(long_line.items.size(), 2u);
  EXPECT_EQ(long_line.first_bad_line, 2);
  EXPECT_FALSE(long_line.too_many);
  const auto each_line = [](std::string_view, int& item) {
    item = 1;
    return LineRead::kItem;
  };
  const Catalogue<int> three = read_lines<int>("a\nb\nc\n", each_line, 3);
  EXPECT_EQ(three.items.size(), 3u);
  EXPECT_FALSE(three.too_many);
  const Catalogue<int> four = read_lines<int>("a\nb\n# comment\n\nc\nd\n", each_line, 3);
  EXPECT_EQ(four.items.size(), 3u);
  EXPECT_TRUE(four.too_many);
}

TEST(FigureFile, ReadsSegments) {
  const Catalogue<Segment> figures = read_figures(
      "# outlines\n 42.3187  2.0649  41.4019  1.6134 # And Gamma1-57,And Upsilo-50\n"
      " 10 1 11 2 color=Red\n 10 1 11\n");
  ASSERT_EQ(figures.items.size(), 2u);
  EXPECT_EQ(figures.bad_lines, 1);
  EXPECT_EQ(figures.first_bad_line, 4);
}

// The stars' precession (IAU 1976, as the orbits') against ERFA's matrix
// from J2000.0 to the equinox of JD 2433282.5: the same model, so the same
// place to rounding (Newcomb's angles would be half an arcsecond off).
TEST(Precession, AgreesWithErfa) {
#ifndef MPEPH_HAVE_ERFA
  GTEST_SKIP() << "ERFA (liberfa-dev) was not found when the tests were configured";
#else
  double rmatp[3][3];
  eraPmat76(2400000.5, 33282.0, rmatp);
  for (double ra_hours = 0.5; ra_hours < 24.0; ra_hours += 2.75) {
    for (double dec = -85.0; dec <= 85.0; dec += 17.0) {
      const SkyPlace p = place_from_hours_degrees(ra_hours, dec);
      double v[3];
      eraS2c(p.ra, p.dec, v);
      double w[3];
      eraRxp(rmatp, v, w);
      double ra = 0.0, de = 0.0;
      eraC2s(w, &ra, &de);
      const SkyPlace expected{eraAnp(ra), de};
      EXPECT_LT(separation(precess_j2000_to_1950(p), expected), 1e-6 * kArcsecond)
          << ra_hours << " " << dec;
    }
  }
#endif
}

}  // namespace
}  // namespace mpeph::chart
