/*
 * Checks airmass_kasten_young, which takes an altitude in degrees and returns an optional: first
 * against the formula written out, then against 1 / sin h high up, a known value on the horizon
 * and a strict fall with altitude, and last for altitudes that must give no value.
 */
#include "sky/airmass.h"

#include <gtest/gtest.h>

#include <cmath>

namespace mpeph::sky {
namespace {

TEST(Airmass, KastenYoungFormula) {
  // X = 1 / (sin h + 0.50572 (h + 6.07995)^-1.6364), as published.
  for (const double h : {0.0, 1.0, 5.0, 10.0, 20.0, 30.0, 45.0, 60.0, 90.0}) {
    SCOPED_TRACE(h);
    const double expected =
        1.0 / (std::sin(h * M_PI / 180.0) + 0.50572 * std::pow(h + 6.07995, -1.6364));
    ASSERT_TRUE(airmass_kasten_young(h).has_value());
    EXPECT_NEAR(*airmass_kasten_young(h), expected, 1e-12 * expected);
  }
}

TEST(Airmass, NearTheSecantHighUpAndAbout38OnTheHorizon) {
  // High up the atmosphere is a flat slab: X = 1 / sin h within 0.3 %.
  for (const double h : {30.0, 45.0, 60.0, 90.0}) {
    EXPECT_NEAR(*airmass_kasten_young(h) * std::sin(h * M_PI / 180.0), 1.0, 0.003) << h;
  }
  EXPECT_NEAR(*airmass_kasten_young(0.0), 37.92, 0.01);
  double previous = *airmass_kasten_young(0.0);
  for (double h = 0.5; h <= 90.0; h += 0.5) {
    const double x = *airmass_kasten_young(h);
    EXPECT_LT(x, previous) << h;
    previous = x;
  }
}

TEST(Airmass, NoneBelowTheHorizon) {
  EXPECT_FALSE(airmass_kasten_young(-0.01).has_value());
  EXPECT_FALSE(airmass_kasten_young(-45.0).has_value());
  // NaN compares false with every number, so a test for h < 0 alone would let it through to the
  // formula.
  EXPECT_FALSE(airmass_kasten_young(std::nan("")).has_value());
}

}  // namespace
}  // namespace mpeph::sky
