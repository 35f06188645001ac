// The integration: with the Sun alone it is two-body motion, it keeps the
// energy, the relativistic term turns the perihelion as the formula says,
// and its failures end the run as an orbit failure.
#include "perturbed/trajectory.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>

#include "astro/constants.h"
#include "ends/run_end.h"
#include "perturbed/conic.h"
#include "perturbed/force.h"
#include "planets/planet_cache.h"

namespace mpeph::perturbed {
namespace {

constexpr double kGm = astro::kGaussK * astro::kGaussK;
// The tests of the Sun alone count time from 0: a Julian Date of today holds
// its instants to 5e-10 day only, which moves a near-Sun object at
// perihelion by 1e-10 of its distance, more than the integration's error.
constexpr double kEpoch = 0.0;
constexpr double kToday = 2459800.5;
constexpr double kTwentyYears = 20.0 * 365.25;

Conic orbit(double q, double e, double i_deg) {
  const double i = i_deg * astro::kDegree;
  return Conic{
      q, e, kEpoch - 123.0, {0.6, 0.8, 0.0}, {-0.8 * std::cos(i), 0.6 * std::cos(i), std::sin(i)}};
}

struct OrbitCase {
  const char* what;
  Conic conic;
  double two_body_within;  // of the distance, over twenty years
};
const OrbitCase kOrbits[] = {
    {"main belt (Ceres)", orbit(2.55, 0.0786, 10.6), 1e-12},
    {"Eros", orbit(1.133, 0.2229, 10.8), 5e-11},
    {"near-Sun (Icarus)", orbit(0.187, 0.827, 22.8), 5e-9},
    {"comet (Halley-like)", orbit(0.59, 0.967, 162.0), 1e-12},
    {"hyperbola", orbit(1.3, 1.2, 40.0), 1e-12},
};

// With the planets' masses at zero and no relativity the integration is
// two-body motion over twenty years, forward and backward, at the steps' ends
// and between them: 1e-12 of the distance for the main belt, a comet and a
// hyperbola; 5e-11 for Eros and 5e-9 for a near-Sun orbit, whose perihelion
// passages (eighteen at 0.19 AU and 54 km/s) each add the rounding of the
// steps there to the error in time.
TEST(Trajectory, WithoutPlanetsIsTwoBodyMotion) {
  planets::PlanetCache cache;
  const ForceModel model = sun_only_model();
  for (const OrbitCase& c : kOrbits) {
    Trajectory motion(model, cache, kEpoch, conic_state(c.conic, kEpoch, kGm));
    double worst = 0.0;
    for (double dt = -kTwentyYears; dt <= kTwentyYears; dt += 7.3) {
      const Vector3 exact = conic_state(c.conic, kEpoch + dt, kGm).position;
      worst = std::fmax(worst, norm(motion.position(kEpoch + dt) - exact) / norm(exact));
    }
    std::printf("%-20s zero masses - two-body over +-20 years: %.1e relative, %zu steps\n", c.what,
                worst, motion.steps());
    EXPECT_LT(worst, c.two_body_within) << c.what;
  }
  EXPECT_EQ(cache.evaluations(), 0u) << "the Sun alone needs no planet";
}

// The energy v^2/2 - gm/r of a Sun-only orbit stays what it was, to 1e-11 of
// gm/q over twenty years either way (measured: 5e-13 for the main belt, 4e-12
// for the near-Sun orbit).
TEST(Trajectory, KeepsTheEnergyOfASunOnlyOrbit) {
  planets::PlanetCache cache;
  const ForceModel model = sun_only_model();
  for (const OrbitCase& c : kOrbits) {
    const State start = conic_state(c.conic, kEpoch, kGm);
    const auto energy = [](const State& s) {
      return 0.5 * dot(s.velocity, s.velocity) - kGm / norm(s.position);
    };
    const double e0 = energy(start);
    Trajectory motion(model, cache, kEpoch, start);
    double worst = 0.0;
    for (double dt = -kTwentyYears; dt <= kTwentyYears; dt += 11.1) {
      worst = std::fmax(
          worst, std::fabs(energy(motion.state(kEpoch + dt)) - e0) / std::fabs(kGm / c.conic.q));
    }
    std::printf("%-20s energy over +-20 years: %.1e of gm/q\n", c.what, worst);
    EXPECT_LT(worst, 1e-11) << c.what;
  }
}

// The Sun's post-Newtonian term turns the perihelion by
// 6 pi gm / (c^2 a (1 - e^2)) each revolution: over a century of Icarus
// (q 0.187 AU, e 0.827, 89 revolutions) about 10", and 43" a century for
// Mercury's orbit.  The perihelion directions are read from the osculating
// conics at successive perihelion passages.
TEST(Trajectory, RelativityTurnsThePerihelionAsTheFormulaSays) {
  struct Case {
    const char* what;
    double q, e;
  };
  for (const Case& c : {Case{"Icarus", 0.187, 0.827}, Case{"Mercury", 0.3075, 0.2056}}) {
    planets::PlanetCache cache;
    ForceModel model = sun_only_model();
    model.relativity = true;
    const Conic conic = orbit(c.q, c.e, 0.0);
    Trajectory motion(model, cache, conic.perihelion_jd,
                      conic_state(conic, conic.perihelion_jd, kGm));
    const double a = c.q / (1.0 - c.e);
    const double period = 2.0 * astro::kPi * std::sqrt(a * a * a / kGm);
    const int turns = static_cast<int>(36525.0 / period);
    // The perihelion passage near the last turn, and the conic there.
    const double t = conic.perihelion_jd + turns * period;
    const Conic end = osculating_conic(motion.state(t), t, kGm);
    const double turned =
        std::atan2(dot(cross(conic.p, end.p), Vector3{0, 0, 1}), dot(conic.p, end.p));
    const double formula =
        turns * 6.0 * astro::kPi * kGm / (kLightAuPerDay * kLightAuPerDay * a * (1.0 - c.e * c.e));
    std::printf("%-8s perihelion turned over %d revolutions: %.4f\" (formula %.4f\")\n", c.what,
                turns, turned / astro::kRadiansPerArcsecond, formula / astro::kRadiansPerArcsecond);
    EXPECT_NEAR(turned / formula, 1.0, 0.01) << c.what;
  }
}

// A fall into the Sun ends as an orbit failure; so does nothing else.
TEST(Trajectory, AFallIntoTheSunIsAnOrbitFailure) {
  planets::PlanetCache cache;
  const ForceModel model = sun_only_model();
  const State falling{{1.0, 0.0, 0.0}, {-0.001, 1e-9, 0.0}};
  Trajectory motion(model, cache, kEpoch, falling);
  try {
    motion.position(kEpoch + 400.0);
    FAIL() << "the fall was integrated through";
  } catch (const ends::RunEnd& end) {
    EXPECT_EQ(end.kind, ends::EndKind::orbit_failure);
  }
}

// A signal noticed while integrating ends the run as interrupted.
TEST(Trajectory, ASignalEndsTheIntegration) {
  struct Pending final : ends::Interrupt {
    int pending() override { return 15; }
  } signal;
  planets::PlanetCache cache;
  const ForceModel model = standard_model();
  Trajectory motion(model, cache, kToday, conic_state(kOrbits[0].conic, kToday, kGm), &signal);
  try {
    motion.position(kToday + 1000.0);
    FAIL() << "the signal was not noticed";
  } catch (const ends::RunEnd& end) {
    EXPECT_EQ(end.kind, ends::EndKind::interrupted);
    EXPECT_EQ(end.code, 15);
  }
}

// Asking for the dates in any order gives the same places: the integration
// is extended, never restarted, and a date already covered is interpolated.
TEST(Trajectory, PlacesDoNotDependOnTheOrderOfTheDates) {
  planets::PlanetCache cache;
  const ForceModel model = standard_model();
  const State start = conic_state(kOrbits[1].conic, kToday, kGm);
  Trajectory one(model, cache, kToday, start);
  Trajectory other(model, cache, kToday, start);
  const Vector3 far_first = one.position(kToday + 1500.0);
  const Vector3 near_then = one.position(kToday + 300.25);
  const std::size_t steps = one.steps();
  EXPECT_EQ(one.position(kToday + 1500.0).x, far_first.x);
  EXPECT_EQ(one.steps(), steps);
  const Vector3 near_first = other.position(kToday + 300.25);
  EXPECT_EQ(near_first.x, near_then.x);
  EXPECT_EQ(other.position(kToday + 1500.0).y, far_first.y);
  EXPECT_EQ(one.position(kToday - 800.0).z, other.position(kToday - 800.0).z);
}

}  // namespace
}  // namespace mpeph::perturbed
