#include "astro/newcomb_precession.h"

#include <gtest/gtest.h>

#include <random>

#include "astro/constants.h"
#include "tests/astro/near.h"

namespace mpeph::astro {
namespace {

using testing::cross;
using testing::dot;
using testing::length;
using testing::near;

// Reference values of the rotation to nine decimals, from Newcomb's angles
// for 2000 January 1.5 and 1900 January 0.5 to 1950.0: the image of the x
// axis is the matrix's first row after 1950 (the transposed rotation) and
// its first column before.
TEST(Precession, ReferenceRowAndColumnCatchAWrongAngleOrDirection) {
  struct Case {
    double jd;
    Vector3 image_of_x;
  };
  const Case cases[] = {
      {2451545.0, {0.999925742, -0.011176377, -0.004857925}},  // after 1950: first row
      {2415020.0, {0.999925775, 0.011172989, 0.004858960}},    // before 1950: first column
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.jd);
    EXPECT_TRUE(near(precess_to_1950(c.jd, {1.0, 0.0, 0.0}), c.image_of_x, 5e-10));
  }
}

TEST(Precession, At1950TheVectorIsReturnedUnchanged) {
  for (const Vector3& v : {Vector3{0.170924, -0.888329, -0.385258}, Vector3{-3.5, 2.25, 1e-7}}) {
    const Vector3 w = precess_to_1950(kJd1950, v);
    EXPECT_EQ(w.x, v.x);
    EXPECT_EQ(w.y, v.y);
    EXPECT_EQ(w.z, v.z);
  }
}

TEST(Precession, IsAProperRotationOnBothSidesOf1950) {
  // A sign or index slip in one matrix element breaks orthonormality.
  std::mt19937_64 random(1950);
  std::uniform_real_distribution<double> component(-2.0, 2.0);
  for (const double jd :
       {2086302.5, 2378496.5, 2415020.0, 2433282.4, 2433282.6, 2451545.0, 2488128.5, 2634166.5}) {
    SCOPED_TRACE(jd);
    const Vector3 ex = precess_to_1950(jd, {1, 0, 0});
    const Vector3 ey = precess_to_1950(jd, {0, 1, 0});
    const Vector3 ez = precess_to_1950(jd, {0, 0, 1});
    EXPECT_TRUE(near(length(ex), 1.0, 1e-15));
    EXPECT_TRUE(near(length(ey), 1.0, 1e-15));
    EXPECT_TRUE(near(length(ez), 1.0, 1e-15));
    EXPECT_TRUE(near(dot(ex, ey), 0.0, 1e-15));
    EXPECT_TRUE(near(dot(ey, ez), 0.0, 1e-15));
    EXPECT_TRUE(near(dot(ex, ez), 0.0, 1e-15));
    EXPECT_TRUE(near(cross(ex, ey), ez, 1e-15));
    for (int i = 0; i < 20; ++i) {
      const Vector3 v{component(random), component(random), component(random)};
      EXPECT_TRUE(near(length(precess_to_1950(jd, v)), length(v), 1e-15 * length(v)));
    }
  }
}

}  // namespace
}  // namespace mpeph::astro
