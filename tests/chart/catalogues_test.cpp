// The kstars-data files: the fixed-column star catalogue with its proper
// motions (checked against ERFA for fast stars), the constellation names,
// boundaries and the Milky Way's outline, each on a small fixture.
#include "chart/catalogues.h"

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
constexpr double kJd1950 = 2433282.5;
constexpr double kJd1990 = 2447892.5;

std::string fixture(const std::string& name) {
  const auto text = read_file(testing::fixture_path(name));
  EXPECT_TRUE(text) << name;
  return text.value_or("");
}

TEST(StarCatalogue, ReadsTheFixedColumns) {
  const Catalogue<Star> all = read_star_catalogue(fixture("catalogue.txt"), {});
  ASSERT_EQ(all.items.size(), 7u);
  EXPECT_EQ(all.bad_lines, 1);
  EXPECT_EQ(all.first_bad_line, 13);
  const Star& aldebaran = all.items[0];
  EXPECT_EQ(aldebaran.name, "alp Tau");
  EXPECT_EQ(aldebaran.proper, "Aldebaran");
  EXPECT_DOUBLE_EQ(aldebaran.magnitude, 0.87);
  EXPECT_EQ(all.items[3].name, "zet Tau");
  EXPECT_EQ(all.items[3].proper, "");
  EXPECT_EQ(all.items[4].name, "alp1Cen");
  EXPECT_DOUBLE_EQ(all.items[4].magnitude, -0.01);
  EXPECT_EQ(all.items[5].name, "");
  // Without proper motion or precession the place is the catalogue's own.
  const Catalogue<Star> j2000 =
      read_star_catalogue(fixture("catalogue.txt"), {.epoch_jd = kJdJ2000, .to_1950 = false});
  EXPECT_LT(separation(j2000.items[0].place,
                       place_from_hours_degrees(4.0 + 35.0 / 60.0 + 55.24 / 3600.0,
                                                16.0 + 30.0 / 60.0 + 33.4 / 3600.0)),
            0.01 * kArcsecond);
  // Fainter stars than asked for are passed over, not reported.
  const Catalogue<Star> bright = read_star_catalogue(fixture("catalogue.txt"), {}, 6.0);
  EXPECT_EQ(bright.items.size(), 6u);
  EXPECT_EQ(bright.bad_lines, 1);
}

// Aldebaran for the epoch and equinox of 1950.0 against the SAO catalogue's
// 4h 33m 03.0s (a tenth of a second of time is 1.4"), +16 24' 38".
TEST(StarCatalogue, AldebaranOf1950) {
  const Star a = read_star_catalogue(fixture("catalogue.txt"), {.epoch_jd = kJd1950}).items[0];
  const SkyPlace sao = place_from_hours_degrees(4.0 + 33.0 / 60.0 + 3.0 / 3600.0,
                                                16.0 + 24.0 / 60.0 + 38.0 / 3600.0);
  EXPECT_LT(separation(a.place, sao), 2.0 * kArcsecond);
}

TEST(StarCatalogue, EitherFormIsRecognised) {
  const Catalogue<Star> fixed = read_any_stars(fixture("catalogue.txt"), {}, 6.0);
  EXPECT_EQ(fixed.items.size(), 6u);
  EXPECT_EQ(fixed.items[0].proper, "Aldebaran");
  const Catalogue<Star> free = read_any_stars(fixture("stars.txt"), {}, 2.0);
  ASSERT_EQ(free.items.size(), 4u);  // the fixture's stars to magnitude 2
  EXPECT_EQ(free.items[0].name, " 87Alp Tau");
  EXPECT_EQ(free.bad_lines, 0);
}

// A region passes over the stars outside its caps, counts them and keeps
// their faintest magnitude; a fast star is kept where its proper motion may
// have carried it into a cap.
TEST(StarCatalogue, ARegionPassesOverTheRestOfTheSky) {
  const std::string text = fixture("catalogue.txt");
  const SkyPlace aldebaran = place_from_hours_degrees(4.0 + 35.0 / 60.0 + 55.24 / 3600.0,
                                                      16.0 + 30.0 / 60.0 + 33.4 / 3600.0);
  StarRegion region{{{aldebaran, 0.5 * kArcsecond * 3600.0}}};
  const Catalogue<Star> near = read_star_catalogue(text, {.epoch_jd = kJd1950}, 99.0, &region);
  ASSERT_EQ(near.items.size(), 1u);
  EXPECT_EQ(near.items[0].name, "alp Tau");
  EXPECT_EQ(near.bad_lines, 1);  // a bad line is told wherever it lies
  EXPECT_EQ(region.passed_over, 6u);
  EXPECT_DOUBLE_EQ(region.faintest_passed_over, 8.98);
  // 61 Cyg A four centuries on: some 0.6 degree from its J2000.0 place.
  const SkyFrame far_on{.epoch_jd = kJdJ2000 + 400.0 * 365.25, .to_1950 = false};
  const Star moved = read_star_catalogue(text, far_on).items[6];
  StarRegion round_it{{{moved.place, 0.01 * kArcsecond * 3600.0}}};
  const Catalogue<Star> kept = read_star_catalogue(text, far_on, 99.0, &round_it);
  ASSERT_EQ(kept.items.size(), 1u);
  EXPECT_EQ(kept.items[0].magnitude, 5.2);
}

// Fast stars carried to a date by their proper motion and precessed to
// 1950.0, against ERFA's space motion (no radial velocity: the catalogue
// has none) and its IAU 1976 precession, the model of the chart's too: the
// motion agrees to a few milliarcseconds, and the precession adds nothing.
TEST(StarCatalogue, FastStarsAgreeWithErfa) {
#ifndef MPEPH_HAVE_ERFA
  GTEST_SKIP() << "ERFA (liberfa-dev) was not found when the tests were configured";
#else
  struct Case {
    const char* name;
    double ra_hours, dec_degrees;  // J2000.0
    double pm_ra_cos_dec, pm_dec;  // mas/yr
    double parallax;               // mas
  };
  const Case cases[] = {
      // Barnard's star (Hipparcos), and 61 Cyg A as in the fixture.
      {"Barnard's star", 17.0 + 57.0 / 60.0 + 48.97 / 3600.0, 4.0 + 41.0 / 60.0 + 36.2 / 3600.0,
       -798.71, 10337.77, 548.31},
      {"61 Cyg A", 21.0 + 6.0 / 60.0 + 53.95 / 3600.0, 38.0 + 44.0 / 60.0 + 57.9 / 3600.0, 4155.1,
       3258.9, 287.1},
  };
  const double mas = kArcsecond / 1000.0;
  double rmatp[3][3];
  eraPmat76(2400000.5, kJd1950 - 2400000.5, rmatp);
  for (const Case& c : cases) {
    for (const double jd : {kJd1950, kJd1990, 2461041.5}) {
      const SkyPlace p = place_from_hours_degrees(c.ra_hours, c.dec_degrees);
      const ProperMotion motion{c.pm_ra_cos_dec * mas, c.pm_dec * mas};
      double ra = 0.0, dec = 0.0, pmr = 0.0, pmd = 0.0, px = 0.0, rv = 0.0;
      ASSERT_EQ(eraPmsafe(p.ra, p.dec, motion.ra_cos_dec / std::cos(p.dec), motion.dec,
                          c.parallax / 1000.0, 0.0, kJdJ2000, 0.0, jd, 0.0, &ra, &dec, &pmr, &pmd,
                          &px, &rv),
                0);
      const SkyPlace moved{eraAnp(ra), dec};
      EXPECT_LT(separation(chart_place({.epoch_jd = jd, .to_1950 = false}, p, motion), moved),
                5.0 * mas)
          << c.name << " " << jd;
      double v[3];
      double w[3];
      eraS2c(moved.ra, moved.dec, v);
      eraRxp(rmatp, v, w);
      eraC2s(w, &ra, &dec);
      EXPECT_LT(separation(chart_place({.epoch_jd = jd}, p, motion), {eraAnp(ra), dec}), 5.0 * mas)
          << c.name << " " << jd;
    }
  }
#endif
}

TEST(ConstellationNames, TheWesternSection) {
  const Catalogue<ConstellationName> names =
      read_constellation_names(fixture("names.txt"), {.to_1950 = false});
  ASSERT_EQ(names.items.size(), 2u);
  EXPECT_EQ(names.bad_lines, 0);
  EXPECT_EQ(names.items[0].abbreviation, "Tau");
  EXPECT_EQ(names.items[0].name, "TAURUS");
  EXPECT_LT(separation(names.items[1].place, place_from_hours_degrees(6.0 + 40.0 / 60.0, 22.0)),
            0.01 * kArcsecond);
  const Catalogue<ConstellationName> bad =
      read_constellation_names("043000+18000xTau TAURUS\n", {});
  EXPECT_EQ(bad.bad_lines, 1);
}

TEST(Outlines, BoundariesAndMilkyWay) {
  const Catalogue<Outline> bounds = read_boundaries(fixture("bounds.txt"), {.to_1950 = false});
  ASSERT_EQ(bounds.items.size(), 2u);
  EXPECT_EQ(bounds.bad_lines, 1);
  EXPECT_EQ(bounds.first_bad_line, 9);
  ASSERT_EQ(bounds.items[0].points.size(), 5u);  // closed: the first point again
  EXPECT_EQ(bounds.items[0].name, "Taurus");
  EXPECT_EQ(bounds.items[1].name, "Gemini");
  EXPECT_DOUBLE_EQ(bounds.items[0].points.back().ra, bounds.items[0].points.front().ra);
  // A right ascension below zero is taken round the circle.
  EXPECT_NEAR(bounds.items[0].points[3].ra, 23.9 * kRadiansPerHour, 1e-12);
  EXPECT_EQ(bounds.items[1].points.size(), 4u);

  const Catalogue<Outline> milky_way = read_milky_way(fixture("milkyway.txt"), {});
  ASSERT_EQ(milky_way.items.size(), 3u);
  EXPECT_EQ(milky_way.items[0].points.size(), 3u);
  EXPECT_EQ(milky_way.items[1].points.size(), 2u);
  EXPECT_EQ(milky_way.bad_lines, 1);
  EXPECT_EQ(milky_way.first_bad_line, 6);
}

}  // namespace
}  // namespace mpeph::chart
