#include "astro/magnitude.h"

#include <gtest/gtest.h>

#include <cmath>

#include "checked/checked_math.h"
#include "ends/run_end.h"
#include "tests/astro/near.h"
#include "support/run_end_of.h"

namespace mpeph::astro {
namespace {

using testing::kTruePi;
using testing::near;

// The phase function exp(-(A tan(beta/2)^B)) in closed form.
double phi(double a, double b, double beta_degrees) {
  return std::exp(-a * std::pow(std::tan(beta_degrees * kTruePi / 360.0), b));
}

TEST(PhaseTerm, ZeroAtZeroPhaseForEverySlope) {
  for (const double g : {-0.5, 0.0, 0.15, 0.25, 1.0, 1.5}) {
    EXPECT_EQ(phase_term(g, 0.0), 0.0) << g;
  }
}

TEST(PhaseTerm, ClosedFormsOfTheTwoPhaseFunctionsAndTheirMixture) {
  const double log10_e = std::log10(std::exp(1.0));
  for (const double beta : {5.0, 30.0, 60.0, 90.0, 120.0, 150.0}) {
    SCOPED_TRACE(beta);
    const double t = std::tan(beta * kTruePi / 360.0);
    // G = 0: the first function alone; G = 1: the second alone.
    EXPECT_TRUE(near(phase_term(0.0, beta), 2.5 * 3.33 * std::pow(t, 0.63) * log10_e, 1e-12));
    EXPECT_TRUE(near(phase_term(1.0, beta), 2.5 * 1.87 * std::pow(t, 1.22) * log10_e, 1e-12));
    const double mixed = 0.75 * phi(3.33, 0.63, beta) + 0.25 * phi(1.87, 1.22, beta);
    EXPECT_TRUE(near(phase_term(0.25, beta), -2.5 * std::log10(mixed), 1e-12));
  }
}

TEST(PhaseTerm, PublishedValueAtRightAngleWithSlopeQuarter) {
  const double expected = -2.5 * std::log10(0.75 * std::exp(-3.33) + 0.25 * std::exp(-1.87));
  EXPECT_TRUE(near(phase_term(0.25, 90.0), expected, 1e-12));
  EXPECT_TRUE(near(phase_term(0.25, 90.0), 2.961, 5e-4));
}

TEST(PhaseTerm, VanishingOrNegativeMixtureEndsWithLogarithmReport) {
  struct Case {
    double slope, beta;
  };
  // At 180 degrees both functions underflow to 0; with G = 2 at 170 degrees
  // the mixture (1 - G) phi1 + G phi2 is negative (phi1 > 2 phi2 there).
  ASSERT_GT(phi(3.33, 0.63, 170.0), 2.0 * phi(1.87, 1.22, 170.0));
  for (const Case& c : {Case{0.25, 180.0}, Case{0.0, 180.0}, Case{1.0, 180.0}, Case{2.0, 170.0}}) {
    SCOPED_TRACE(c.beta);
    checked::clear_float_flags();
    const std::optional<ends::RunEnd> end = mpeph::testing::run_end_of([&] { phase_term(c.slope, c.beta); });
    ASSERT_TRUE(end.has_value());
    EXPECT_EQ(end->code, checked::kLogNonPositive);
  }
}

}  // namespace
}  // namespace mpeph::astro
