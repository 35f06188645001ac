// The planets' theories and the cache that keeps their places.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>

#include "planets/planet_cache.h"
#include "planets/theory.h"

namespace mpeph::planets {
namespace {

double distance(const astro::Vector3& a, const astro::Vector3& b) {
  return std::sqrt((a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y) +
                   (a.z - b.z) * (a.z - b.z));
}

constexpr double kJ2000 = 2451545.0;

// The Earth of libnova's VSOP87, turned from the ecliptic of J2000.0 into the
// equator, against ERFA's epv00 over 1900-2100: a wrong frame (the ecliptic
// of date, say) would open a gap of 1e-2 AU within a century.
TEST(PlanetTheory, Vsop87EarthAgreesWithEpv00) {
  double worst = 0.0;
  for (double jd = kJ2000 - 36525.0; jd <= kJ2000 + 36525.0; jd += 365.25 * 7.3) {
    const astro::Vector3 e = earth_state(jd).position;
    worst = std::fmax(worst, distance(heliocentric_position(Body::earth, Series::vsop87, jd), e));
  }
  std::printf("VSOP87 Earth - epv00 Earth: at most %.2e AU over 1900-2100\n", worst);
  EXPECT_LT(worst, 1e-6);
}

// plan94 against VSOP87, each planet, over 1950-2050: the gap is plan94's
// error (VSOP87 is good to 1e-5 AU or better), as published for plan94 (its
// longitudes good to 4" for Mercury ... 71" for Jupiter, 81" for Saturn).
TEST(PlanetTheory, Plan94AgainstVsop87) {
  struct Case {
    Body body;
    double at_most_au;  // plan94's published error at the planet's distance, doubled
  };
  const Case cases[] = {{Body::mercury, 2e-5}, {Body::venus, 5e-5},  {Body::mars, 3e-4},
                        {Body::jupiter, 4e-3}, {Body::saturn, 1e-2}, {Body::uranus, 2e-2},
                        {Body::neptune, 1e-2}};
  for (const Case& c : cases) {
    double worst = 0.0;
    for (double jd = kJ2000 - 18262.5; jd <= kJ2000 + 18262.5; jd += 97.3) {
      worst = std::fmax(worst, distance(heliocentric_position(c.body, Series::plan94, jd),
                                        heliocentric_position(c.body, Series::vsop87, jd)));
    }
    std::printf("%-8s plan94 - VSOP87: at most %.2e AU over 1950-2050\n",
                std::string(body_name(c.body)).c_str(), worst);
    EXPECT_LT(worst, c.at_most_au) << body_name(c.body);
    EXPECT_GT(worst, 1e-7) << body_name(c.body) << ": the two series should be independent";
  }
}

// The Moon is about 384,400 km from the Earth (0.00257 AU), within the
// range of its ellipse.
TEST(PlanetTheory, MoonIsAtItsDistance) {
  for (double jd = kJ2000; jd < kJ2000 + 60.0; jd += 1.7) {
    const double d = distance(heliocentric_position(Body::moon, Series::moon98, jd),
                              heliocentric_position(Body::earth, Series::epv00, jd));
    EXPECT_GT(d, 356000.0 / 149597870.7);
    EXPECT_LT(d, 407000.0 / 149597870.7);
  }
}

// The cache reproduces the theories at dates between its nodes, for every
// body, over five years (and dates before J2000.0, where the segments'
// numbers are negative): the Earth and the Moon to 3e-9 AU (450 m; their
// theories are good to a few km), the small planets to 1e-10 AU, the giants
// to 1e-7 of their distance from the Sun.
TEST(PlanetCache, ReproducesTheTheories) {
  PlanetCache cache;
  const Theory theory = default_theory();
  const astro::Vector3 sun{};
  for (const Body b : kAllBodies) {
    double worst = 0.0;
    double worst_share = 0.0;
    for (double jd = kJ2000 - 800.0; jd <= kJ2000 + 1026.0; jd += 1.37) {
      const astro::Vector3 direct = heliocentric_position(b, theory.series[index_of(b)], jd);
      const double gap = distance(cache.position(b, jd), direct);
      worst = std::fmax(worst, gap);
      worst_share = std::fmax(worst_share, gap / distance(direct, sun));
    }
    std::printf("%-8s cache - theory: at most %.2e AU, %.1e of its distance\n",
                std::string(body_name(b)).c_str(), worst, worst_share);
    switch (b) {
      case Body::earth:
      case Body::moon:
        EXPECT_LT(worst, 3e-9) << body_name(b);
        break;
      case Body::jupiter:
      case Body::saturn:
      case Body::uranus:
      case Body::neptune:
        EXPECT_LT(worst_share, 1e-7) << body_name(b);
        break;
      default:
        EXPECT_LT(worst, 1e-10) << body_name(b);
    }
  }
}

// positions() gives what position() gives, body by body; the places are
// fitted once: a second pass over the same dates evaluates no theory, and
// prepare() fits all that a span needs ahead.
TEST(PlanetCache, FitsEachSegmentOnce) {
  PlanetCache cache;
  cache.prepare(kJ2000, kJ2000 + 365.0);
  const std::size_t prepared = cache.evaluations();
  EXPECT_GT(prepared, 0u);
  for (double jd = kJ2000; jd <= kJ2000 + 365.0; jd += 0.5) {
    const BodyPositions all = cache.positions(jd);
    for (const Body b : kAllBodies) {
      const astro::Vector3 one = cache.position(b, jd);
      EXPECT_EQ(one.x, all[index_of(b)].x);
      EXPECT_EQ(one.z, all[index_of(b)].z);
    }
  }
  EXPECT_EQ(cache.evaluations(), prepared);
  cache.positions(kJ2000 + 400.0);
  EXPECT_GT(cache.evaluations(), prepared);
}

// Two caches over overlapping dates hold the same polynomials: a batch's
// places do not depend on the dates the first object asked for.
TEST(PlanetCache, PlacesDoNotDependOnWhatWasAskedBefore) {
  PlanetCache a;
  PlanetCache b;
  a.prepare(kJ2000 - 3000.0, kJ2000 + 3000.0);
  const double jd = kJ2000 + 123.456;
  for (const Body body : kAllBodies) {
    EXPECT_EQ(a.position(body, jd).x, b.position(body, jd).x);
    EXPECT_EQ(a.position(body, jd).y, b.position(body, jd).y);
  }
}

}  // namespace
}  // namespace mpeph::planets
