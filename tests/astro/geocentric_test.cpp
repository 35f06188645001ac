#include "astro/geocentric.h"

#include <gtest/gtest.h>

#include <cmath>
#include <csignal>
#include <limits>
#include <optional>
#include <vector>

#include "astro/constants.h"
#include "astro/orientation.h"
#include "astro/solar.h"
#include "astro/two_body.h"
#include "checked/checked_math.h"
#include "ends/interrupt.h"
#include "ends/run_end.h"
#include "support/run_end_of.h"
#include "tests/astro/near.h"

namespace mpeph::astro {
namespace {

using testing::kTruePi;
using testing::length;
using testing::near;
using testing::sum;

OrbitGeometry geometry(double w, double node, double i, double q, double e, double t_peri) {
  OrbitGeometry orbit;
  orbit.perihelion_jd = t_peri;
  orbit.orientation = orbit_orientation_vectors(w, node, i);
  orbit.q = q;
  orbit.e = e;
  return orbit;
}

// The place an observer at t sees if light leaves the object Delta * 0.0057756
// days earlier: the light-time relation the result must satisfy, with
// direction and distances formed here independently.
GeocentricPlace light_time_place(double t, const OrbitGeometry& orbit, const Vector3& sun,
                                 double delta) {
  const Vector3 p = two_body_position(orbit.q, orbit.e, t - delta * 0.0057756 - orbit.perihelion_jd,
                                      orbit.orientation.p, orbit.orientation.q, kGaussK);
  const Vector3 g = sum(sun, p);
  GeocentricPlace place;
  place.ra_hours = std::fmod(std::atan2(g.y, g.x) + 2.0 * kTruePi, 2.0 * kTruePi) * 12.0 / kTruePi;
  place.dec_degrees = std::asin(g.z / length(g)) * 180.0 / kTruePi;
  place.delta = length(g);
  place.r = length(p);
  return place;
}

void expect_light_time_relation(double t, const OrbitGeometry& orbit, const Vector3& sun) {
  const GeocentricPlace place = geocentric_place(t, orbit, sun);
  const GeocentricPlace expected = light_time_place(t, orbit, sun, place.delta);
  // The place is that of the last pass, within 1e-6 day of the settled instant.
  EXPECT_TRUE(near(place.delta, expected.delta, 1e-7));
  EXPECT_TRUE(near(place.r, expected.r, 1e-7));
  EXPECT_TRUE(near(place.ra_hours, expected.ra_hours, 1e-6));
  EXPECT_TRUE(near(place.dec_degrees, expected.dec_degrees, 1e-5));
  EXPECT_GE(place.ra_hours, 0.0);
  EXPECT_LT(place.ra_hours, 24.0);
}

struct OrbitCase {
  const char* name;
  OrbitGeometry orbit;
  double t;
};

std::vector<OrbitCase> kinds_of_orbit() {
  return {
      {"main-belt asteroid", geometry(73.0, 80.0, 10.6, 2.55, 0.08, 2447700.5), 2447800.5},
      {"near-Earth asteroid", geometry(178.8, 304.4, 10.8, 0.95, 0.22, 2447790.5), 2447800.5},
      {"periodic comet", geometry(111.8, 58.1, 162.2, 0.587, 0.967, 2446470.9), 2446440.5},
      {"parabolic comet", geometry(5.0, 200.0, 45.0, 0.3, 1.0, 2447830.0), 2447800.5},
      {"hyperbolic comet", geometry(300.0, 20.0, 120.0, 1.5, 1.2, 2447500.5), 2447800.5},
  };
}

TEST(GeocentricPlace, ResultSatisfiesTheLightTimeRelationForEachKindOfOrbit) {
  for (const OrbitCase& c : kinds_of_orbit()) {
    SCOPED_TRACE(c.name);
    expect_light_time_relation(c.t, c.orbit, solar_position(c.t));
  }
}

TEST(GeocentricPlace, NegativeYGivesRightAscensionBetween12And24Hours) {
  // Object at perihelion on the x axis; the Sun's vector puts g in the third
  // and the fourth quadrant.
  const double t = 2447800.5;
  const OrbitGeometry orbit = geometry(0.0, 0.0, 0.0, 1.0, 0.5, t);
  for (const Vector3& sun :
       {Vector3{-2.0, -0.5, 0.1}, Vector3{0.5, -0.8, -0.3}, Vector3{-1.0, -1e-3, 0.0}}) {
    SCOPED_TRACE(::testing::Message() << sun.x << " " << sun.y);
    const GeocentricPlace place = geocentric_place(t, orbit, sun);
    EXPECT_GT(place.ra_hours, 12.0);
    EXPECT_LT(place.ra_hours, 24.0);
    expect_light_time_relation(t, orbit, sun);
  }
}

TEST(GeocentricPlace, ObjectVeryCloseToTheEarthSettlesAfterOnePass) {
  // Delta = 1e-5 AU moves the instant by 6e-8 day, within the tolerance, so
  // the place is that of the table date itself: the object exactly at
  // perihelion on the x axis, straight ahead of the Earth.  A second pass
  // would move it off the axis and the right ascension to almost 24 h.
  const double t = 2447800.5;
  OrbitGeometry orbit;
  orbit.perihelion_jd = t;
  orbit.orientation = {{1.0, 0.0, 0.0}, {0.0, 1.0, 0.0}};
  orbit.q = 1.0;
  orbit.e = 0.5;
  const GeocentricPlace place = geocentric_place(t, orbit, {-1.0 + 1e-5, 0.0, 0.0});
  EXPECT_EQ(place.ra_hours, 0.0);
  EXPECT_EQ(place.dec_degrees, 0.0);
  EXPECT_TRUE(near(place.delta, 1e-5, 1e-15));
  EXPECT_TRUE(near(place.r, 1.0, 1e-15));
}

TEST(GeocentricPlace, PlaceThatIsNotANumberEndsTheRunInsteadOfLoopingForever) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  OrbitGeometry orbit = geometry(0.0, 0.0, 0.0, 1.0, 0.5, 2447800.5);
  orbit.orientation.p = {nan, 0.0, 0.0};
  checked::clear_float_flags();
  const std::optional<ends::RunEnd> end = mpeph::testing::run_end_of([&] {
    geocentric_place(2447800.5, orbit, {1.0, 0.0, 0.0});
  });
  ASSERT_TRUE(end.has_value());
  EXPECT_EQ(static_cast<int>(end->kind), static_cast<int>(ends::EndKind::error_report));
}

// A hyperbola with q = 4e-9 AU and e = 2.051 has a = q / (1 - e) = -3.8e-9 AU
// and a speed at infinity of k / sqrt(|a|) = 279 AU per day, above the speed
// of light (1 / 0.0057756 = 173 AU per day): each pass moves the instant
// further than the one before, and the iteration gives up as an orbit failure.
TEST(GeocentricPlace, ObjectFasterThanLightEndsAsAnOrbitFailure) {
  const double t = 2447800.5;
  const OrbitGeometry orbit = geometry(141.94, 70.51, 0.07, 4.0e-9, 2.051, t - 10000.0);
  checked::clear_float_flags();
  const std::optional<ends::RunEnd> end = mpeph::testing::run_end_of([&] {
    geocentric_place(t, orbit, {1.0, 0.0, 0.0});
  });
  ASSERT_TRUE(end.has_value());
  EXPECT_EQ(static_cast<int>(end->kind), static_cast<int>(ends::EndKind::orbit_failure));
}

// An interrupt that becomes pending at its n-th question: the signal
// arriving in the middle of a row's computation.
class InterruptAt final : public ends::Interrupt {
 public:
  explicit InterruptAt(int question) : question_(question) {}
  int pending() override { return ++asked_ >= question_ ? SIGTERM : 0; }
  int asked() const { return asked_; }

 private:
  int question_;
  int asked_ = 0;
};

// The signal is noticed in the light-time passes and inside Kepler's
// equation, whichever question it comes at.
TEST(GeocentricPlace, SignalInsideTheComputationEndsItAsInterrupted) {
  const double t = 2447800.5;
  const OrbitGeometry orbit = geometry(10.0, 20.0, 5.0, 1.5, 0.3, t - 300.0);
  InterruptAt never(1 << 30);
  geocentric_place(t, orbit, {1.0, 0.0, 0.0}, &never);
  ASSERT_GT(never.asked(), 4);  // a pass and several corrections of Kepler's equation
  for (int question = 1; question <= never.asked(); ++question) {
    InterruptAt interrupt(question);
    const std::optional<ends::RunEnd> end = mpeph::testing::run_end_of([&] {
      geocentric_place(t, orbit, {1.0, 0.0, 0.0}, &interrupt);
    });
    ASSERT_TRUE(end.has_value()) << "not interrupted at question " << question;
    EXPECT_EQ(static_cast<int>(end->kind), static_cast<int>(ends::EndKind::interrupted));
    EXPECT_EQ(end->code, SIGTERM);
    EXPECT_EQ(interrupt.asked(), question);
  }
}

TEST(OrbitGeometry, PerihelionDateAndOrientationOfTheElementSet) {
  const OrbitGeometry orbit = orbit_geometry({0.0, 0.0, 0.0, 2.5, 0.1, {1989, 10, 1.0}});
  EXPECT_EQ(orbit.perihelion_jd, 2447800.5);
  EXPECT_TRUE(near(orbit.orientation.p, {1.0, 0.0, 0.0}, 5e-10));
  EXPECT_TRUE(near(orbit.orientation.q, {0.0, 0.917436951, 0.397881189}, 5e-10));
  EXPECT_EQ(orbit.q, 2.5);
  EXPECT_EQ(orbit.e, 0.1);
}

TEST(ObservedPlace, FromTheEarthsCentreIsTheGeocentricPlaceToTheBit) {
  for (const OrbitCase& c : kinds_of_orbit()) {
    SCOPED_TRACE(c.name);
    const Vector3 sun = solar_position(c.t);
    const GeocentricPlace geocentric = geocentric_place(c.t, c.orbit, sun);
    const ObservedPlace seen = observed_place(c.t, c.orbit, sun, {0.0, 0.0, 0.0});
    const Direction d = direction_of(seen.object);
    EXPECT_EQ(d.ra_hours, geocentric.ra_hours);
    EXPECT_EQ(d.dec_degrees, geocentric.dec_degrees);
    EXPECT_EQ(seen.delta, geocentric.delta);
    EXPECT_EQ(seen.r, geocentric.r);
    EXPECT_EQ(seen.sun.x, sun.x);
    EXPECT_EQ(seen.sun.y, sun.y);
    EXPECT_EQ(seen.sun.z, sun.z);
  }
}

TEST(ObservedPlace, LightTimeIsTakenOnTheObserversDistance) {
  // An observer far off the Earth's centre (0.3 AU) makes the light time of
  // the two distances differ by far more than the tolerance.
  const Vector3 observer{0.12, -0.25, 0.11};
  for (const OrbitCase& c : kinds_of_orbit()) {
    SCOPED_TRACE(c.name);
    const Vector3 sun = solar_position(c.t);
    const ObservedPlace seen = observed_place(c.t, c.orbit, sun, observer);
    const Vector3 to_sun = testing::difference(sun, observer);
    EXPECT_TRUE(near(seen.sun, to_sun, 0.0));
    // The object where the light that reaches the observer at t left it.
    const Vector3 p = two_body_position(c.orbit.q, c.orbit.e,
                                        c.t - seen.delta * 0.0057756 - c.orbit.perihelion_jd,
                                        c.orbit.orientation.p, c.orbit.orientation.q, kGaussK);
    const Vector3 expected = sum(to_sun, p);
    EXPECT_TRUE(near(seen.object, expected, 1e-7));
    EXPECT_TRUE(near(seen.delta, length(seen.object), 1e-15));
    EXPECT_TRUE(near(seen.r, length(p), 1e-7));
    EXPECT_TRUE(near(seen.delta, length(expected), 1e-7));
  }
}

TEST(ObservedPlace, ObserverThatIsNotANumberEndsTheRunWithTheArithmeticReport) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const OrbitGeometry orbit = geometry(0.0, 0.0, 0.0, 1.0, 0.5, 2447800.5);
  checked::clear_float_flags();
  const std::optional<ends::RunEnd> end = mpeph::testing::run_end_of([&] {
    observed_place(2447800.5, orbit, {1.0, 0.0, 0.0}, {nan, 0.0, 0.0});
  });
  ASSERT_TRUE(end.has_value());
  EXPECT_EQ(static_cast<int>(end->kind), static_cast<int>(ends::EndKind::error_report));
}

TEST(Direction, RightAscensionAndDeclinationOfTheAxes) {
  struct Case {
    Vector3 g;
    double ra_hours;
    double dec_degrees;
  };
  const Case cases[] = {
      {{1.0, 0.0, 0.0}, 0.0, 0.0},    {{0.0, 2.0, 0.0}, 6.0, 0.0},
      {{-1.0, 0.0, 1.0}, 12.0, 45.0}, {{0.0, -1.0, -1.0}, 18.0, -45.0},
      {{1.0, -1e-9, 0.0}, 24.0, 0.0}, {{1e-13, 0.0, 3.0}, 0.0, 90.0},
  };
  for (const Case& c : cases) {
    const Direction d = direction_of(c.g);
    EXPECT_TRUE(near(d.ra_hours, c.ra_hours, 1e-8)) << c.g.x << " " << c.g.y << " " << c.g.z;
    EXPECT_TRUE(near(d.dec_degrees, c.dec_degrees, 1e-10)) << c.g.x << " " << c.g.y;
    EXPECT_LT(d.ra_hours, 24.0);
  }
}

}  // namespace
}  // namespace mpeph::astro
