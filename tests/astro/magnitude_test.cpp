// The (H, G) magnitude law: the visual magnitude and its phase term.  Expected values come from the
// law as Bowell et al. (1989) publish it, written apart from the program in
// tests/support/hg_magnitude.h; at zero phase the law reduces to
// V = H + 5 log10(r Delta), a phase term of nothing.
#include "astro/magnitude.h"

#include <gtest/gtest.h>

#include <cmath>

#include "checked/checked_math.h"
#include "ends/run_end.h"
#include "support/comet_magnitude.h"
#include "support/hg_magnitude.h"
#include "support/run_end_of.h"
#include "tests/astro/near.h"

namespace mpeph::astro {
namespace {

using testing::near;

TEST(VisualMagnitude, LogarithmsAreAddedBeforeHAndThePhaseTerm) {
  // At phase 0 the phase term is 0.  With H = -2.3, (5 log10 2 + 5 log10 3)
  // + H differs in its last bit from 5 log10 2 + (5 log10 3 + H) and from
  // (5 log10 2 + H) + 5 log10 3.
  EXPECT_EQ(visual_magnitude(2.0, 3.0, -2.3, 0.15, 0.0), 1.5907562519182186);
}

TEST(VisualMagnitude, PhaseTermMakesTheObjectFainterAwayFromOpposition) {
  // At 1 AU from both the 5 log10 terms vanish, so V - H is the phase term,
  // positive for G in 0..1.
  EXPECT_GT(visual_magnitude(1.0, 1.0, 7.0, 0.15, 60.0), 7.0);
  EXPECT_EQ(visual_magnitude(1.0, 1.0, 7.0, 0.15, 60.0), 7.0 + phase_term(0.15, 60.0));
}

TEST(PhaseTerm, ZeroAtZeroPhaseForEverySlope) {
  for (const double g : {-0.5, 0.0, 0.15, 0.25, 1.0, 1.5}) {
    EXPECT_EQ(phase_term(g, 0.0), 0.0) << g;
  }
}

TEST(PhaseTerm, AgreesWithTheBowellLawAcrossSlopesAndPhases) {
  // The slopes of the sample objects, the MPC's default 0.15, the named
  // layout's 0.25 and both ends of the range; phases up to the law's 120
  // degrees and on to 175.  The program's stored pi (3.14159265358979) and
  // its half-angle tangent differ from the reference in the last bits only;
  // near 180 degrees the tangent magnifies them, so the tolerance is 1e-12
  // relative to the term (which reaches some 50 magnitudes at 175 degrees).
  for (const double g : {0.0, 0.11, 0.15, 0.25, 0.46, 0.5, 1.0}) {
    for (double beta = 0.25; beta <= 175.0; beta += 0.25) {
      const double expected = ::mpeph::testing::hg_phase_magnitude(g, beta);
      EXPECT_TRUE(near(phase_term(g, beta), expected, 1e-12 * (1.0 + expected)))
          << "G " << g << ", phase " << beta;
    }
  }
}

TEST(PhaseTerm, GrowsWithThePhaseAngleForSlopesOfZeroToOne) {
  // Both phase functions fall from 1 as the phase grows, so any mixture with
  // 0 <= G <= 1 dims the object.
  for (const double g : {0.0, 0.15, 0.5, 1.0}) {
    double previous = 0.0;
    for (double beta = 1.0; beta <= 170.0; beta += 1.0) {
      const double term = phase_term(g, beta);
      EXPECT_GT(term, previous) << "G " << g << ", phase " << beta;
      previous = term;
    }
  }
}

TEST(PhaseTerm, VanishingOrNegativeMixtureEndsWithLogarithmReport) {
  struct Case {
    double slope, beta;
  };
  // At 180 degrees both functions underflow to 0; with G = 2 at 170 degrees
  // the mixture (1 - G) phi1 + G phi2 is negative: phi1 = exp(-3.33 t^0.63)
  // is 1.9e-7 and phi2 = exp(-1.87 t^1.22) 1.4e-16 at t = tan 85 degrees.
  for (const Case& c : {Case{0.25, 180.0}, Case{0.0, 180.0}, Case{1.0, 180.0}, Case{2.0, 170.0}}) {
    SCOPED_TRACE(c.beta);
    checked::clear_float_flags();
    const std::optional<ends::RunEnd> end =
        mpeph::testing::run_end_of([&] { phase_term(c.slope, c.beta); });
    ASSERT_TRUE(end.has_value());
    EXPECT_EQ(end->code, checked::kLogNonPositive);
  }
}

// The first phase angle, on a grid of 0.01 degree up to 179 degrees, where
// the phase term fails; 0 when it never does.
double first_failing_phase(double slope) {
  for (int k = 0; k <= 17900; ++k) {
    const double beta = 0.01 * k;
    checked::clear_float_flags();
    if (mpeph::testing::run_end_of([&] { phase_term(slope, beta); })) return beta;
  }
  return 0.0;
}

// The slopes the law takes are exactly those that give a term up to 179
// degrees: at the two bounds and inside them it never fails; just outside,
// it fails below about 82 degrees (G too small) or beyond 164 (G above 1).
TEST(PhaseTerm, SlopesTheLawTakesGiveATermAtEveryPhaseAndOthersDoNot) {
  for (const double g : {kLeastPhaseLawSlope, -0.25, 0.0, 0.15, 0.5, kGreatestPhaseLawSlope}) {
    SCOPED_TRACE(g);
    EXPECT_TRUE(phase_law_takes(g));
    EXPECT_EQ(first_failing_phase(g), 0.0);
  }
  struct Outside {
    double slope;
    double fails_from, fails_by;  // degrees
  };
  for (const Outside& o : {Outside{-0.2977, 80.0, 83.0}, Outside{-0.99, 12.0, 13.0},
                           Outside{1.0001, 164.0, 165.0}, Outside{1.5, 146.0, 148.0}}) {
    SCOPED_TRACE(o.slope);
    EXPECT_FALSE(phase_law_takes(o.slope));
    const double beta = first_failing_phase(o.slope);
    EXPECT_GE(beta, o.fails_from);
    EXPECT_LE(beta, o.fails_by);
  }
}

// --- The comet law ------------------------------------------------------------

// A slope of 2.0 or more is a comet's n: V = M1 + 5 log10 Delta + 2.5 n
// log10 r, whatever the phase; below it, and for the blank field (0.0) and
// the named layout's 0.25, the (H, G) law.
TEST(CometLaw, SlopeOfTwoOrMoreTakesTheCometLawAndBelowItTheHGLaw) {
  struct Case {
    double slope;
    bool comet;
  };
  const Case cases[] = {{0.0, false}, {0.25, false}, {1.9, false}, {1.9999999999999998, false},
                        {2.0, true},  {3.2, true},   {4.0, true},  {16.0, true}};
  for (const Case& c : cases) {
    for (const double phase : {0.0, 35.0, 120.0}) {
      const double delta = 0.47;
      const double r = 1.63;
      const double h = 6.5;
      const double expected =
          c.comet ? ::mpeph::testing::comet_total_magnitude(h, c.slope, r, delta)
                  : ::mpeph::testing::hg_visual_magnitude(h, c.slope, r, delta, phase);
      EXPECT_TRUE(near(visual_magnitude(delta, r, h, c.slope, phase), expected, 1e-12))
          << "slope " << c.slope << ", phase " << phase;
    }
  }
}

TEST(CometLaw, ProductOfSlopeFirstThenTheLogarithmsAddedBeforeM1) {
  // (5 log10 1.3 + (2.5 * 3.2) log10 1.7) + (-2.3); adding M1 to either
  // logarithm first, or forming 2.5 (3.2 log10 1.7), each gives another
  // last bit (0.11330813256037531 or 0.11330813256037553).
  EXPECT_EQ(visual_magnitude(1.3, 1.7, -2.3, 3.2, 40.0), 0.11330813256037509);
}

// No phase term is formed: a comet seen against the Sun (phase near 180
// degrees, where the (H, G) mixture vanishes and its logarithm fails) keeps
// the magnitude of its distances.
TEST(CometLaw, NoPhaseTermSoLargePhasesDoNotFail) {
  const double at_opposition = visual_magnitude(0.1, 0.95, 8.0, 4.0, 0.0);
  for (const double phase : {172.0, 179.9, 180.0}) {
    EXPECT_EQ(visual_magnitude(0.1, 0.95, 8.0, 4.0, phase), at_opposition) << phase;
  }
  // The (H, G) law fails there, with the logarithm's report.
  EXPECT_TRUE(mpeph::testing::run_end_of([] { visual_magnitude(0.1, 0.95, 8.0, 0.15, 180.0); }));
}

}  // namespace
}  // namespace mpeph::astro
