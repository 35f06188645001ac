#include "astro/orientation.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "astro/constants.h"
#include "tests/astro/near.h"

namespace mpeph::astro {
namespace {

using testing::cross;
using testing::dot;
using testing::length;
using testing::near;

// With all angles zero P is the x axis and Q = (0, cos eps, sin eps) for
// Newcomb's obliquity of 1950.0, eps = 23.445788 degrees; a perihelion 90
// degrees on swaps them (Q turns to -x).
TEST(OrbitOrientation, VectorsForZeroAnglesAndRightAngledPerihelionFollowTheObliquity) {
  struct Case {
    double w, node, i;
    Vector3 p, q;
    double tol;
  };
  const Case cases[] = {
      {0, 0, 0, {1, 0, 0}, {0, 0.917436951, 0.397881189}, 5e-10},
      {90, 0, 0, {0, 0.917436951, 0.397881189}, {-1, 0, 0}, 5e-10},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.w);
    const OrbitOrientation o = orbit_orientation_vectors(c.w, c.node, c.i);
    EXPECT_TRUE(near(o.p, c.p, c.tol));
    EXPECT_TRUE(near(o.q, c.q, c.tol));
  }
  // With the stored pi, cos 90 degrees is not exactly zero but within 2e-15.
  const OrbitOrientation o = orbit_orientation_vectors(90, 0, 0);
  EXPECT_TRUE(near(o.p.x, 0.0, 2e-15));
  EXPECT_TRUE(near(o.q.y, 0.0, 2e-15));
  EXPECT_TRUE(near(o.q.z, 0.0, 2e-15));
}

// Rotations of a vector by an angle about the z and the x axis.
Vector3 about_z(const Vector3& v, double a) {
  return {v.x * std::cos(a) - v.y * std::sin(a), v.x * std::sin(a) + v.y * std::cos(a), v.z};
}
Vector3 about_x(const Vector3& v, double a) {
  return {v.x, v.y * std::cos(a) - v.z * std::sin(a), v.y * std::sin(a) + v.z * std::cos(a)};
}

TEST(OrbitOrientation, RandomAnglesGiveOrthonormalVectorsOfTheComposedRotation) {
  // Independent construction: perihelion and the 90-degree direction turned
  // by omega about the orbit's pole, by i about the node line, by Omega about
  // the ecliptic pole, and by the obliquity from ecliptic to equator.
  const double degree = kPi / 180.0;
  const double obliquity = 23.445788 * degree;
  std::mt19937_64 random(23445788);
  std::uniform_real_distribution<double> angle(-360.0, 360.0);
  for (int n = 0; n < 200; ++n) {
    const double w = angle(random);
    const double node = angle(random);
    const double i = angle(random) / 2.0;
    SCOPED_TRACE(::testing::Message() << w << " " << node << " " << i);
    const OrbitOrientation o = orbit_orientation_vectors(w, node, i);
    EXPECT_TRUE(near(length(o.p), 1.0, 1e-15));
    EXPECT_TRUE(near(length(o.q), 1.0, 1e-15));
    EXPECT_TRUE(near(dot(o.p, o.q), 0.0, 1e-15));
    auto turn = [&](const Vector3& v) {
      return about_x(about_z(about_x(about_z(v, w * degree), i * degree), node * degree),
                     obliquity);
    };
    EXPECT_TRUE(near(o.p, turn({1, 0, 0}), 1e-14));
    EXPECT_TRUE(near(o.q, turn({0, 1, 0}), 1e-14));
    // Motion is direct for i < 90: the pole P x Q leans to the north ecliptic pole.
    const Vector3 ecliptic_pole{0, -std::sin(obliquity), std::cos(obliquity)};
    EXPECT_TRUE(near(dot(cross(o.p, o.q), ecliptic_pole), std::cos(i * degree), 1e-14));
  }
}

}  // namespace
}  // namespace mpeph::astro
