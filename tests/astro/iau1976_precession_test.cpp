#include "astro/iau1976_precession.h"

#include <gtest/gtest.h>

#include "astro/constants.h"
#include "tests/astro/near.h"

namespace mpeph::astro {
namespace {

using testing::dot;
using testing::near;

TEST(Iau1976Precession, MatchesThePublishedRotationFromB1950ToJ2000) {
  // The IAU 1976 rotation from the mean equator and equinox of B1950.0 to
  // J2000.0 as published (Murray 1989, A&A 218, 325; Standish 1982).  B1950.0
  // is JD 2433282.4235, 0.0765 day before the program's 1950.0: the equinox
  // moves 0.005" (2.3e-8 rad) in that time, hence the tolerance.
  const Matrix3 published = {{
      {0.9999257080, -0.0111789381, -0.0048590038},
      {0.0111789381, 0.9999375133, -0.0000271626},
      {0.0048590038, -0.0000271579, 0.9999881946},
  }};
  const Matrix3 m = precession_1950_to_j2000();
  for (int i = 0; i < 3; ++i) {
    for (int j = 0; j < 3; ++j) {
      EXPECT_NEAR(m[i][j], published[i][j], 5e-8) << i << "," << j;
    }
  }
}

TEST(Iau1976Precession, IsAProperRotation) {
  const Matrix3 m = precession_1950_to_j2000();
  const Vector3 ex = rotate(m, {1, 0, 0});
  const Vector3 ey = rotate(m, {0, 1, 0});
  const Vector3 ez = rotate(m, {0, 0, 1});
  EXPECT_NEAR(dot(ex, ex), 1.0, 1e-15);
  EXPECT_NEAR(dot(ey, ey), 1.0, 1e-15);
  EXPECT_NEAR(dot(ez, ez), 1.0, 1e-15);
  EXPECT_NEAR(dot(ex, ey), 0.0, 1e-15);
  EXPECT_NEAR(dot(ey, ez), 0.0, 1e-15);
  EXPECT_NEAR(dot(ez, ex), 0.0, 1e-15);
  EXPECT_TRUE(near(testing::cross(ex, ey), ez, 1e-15));  // right-handed
  EXPECT_TRUE(near(ex, Vector3{m[0][0], m[1][0], m[2][0]}, 0.0));
}

// The way back is the transpose, and the rotation between two epochs composes:
// 1950.0 -> J2000.0 -> 2050.0 is 1950.0 -> 2050.0 to the formulas' truncation.
TEST(Iau1976Precession, TheWayBackAndTheCompositionOfTwoIntervals) {
  const Matrix3 there = precession_1950_to_j2000();
  const Matrix3 back = precession_j2000_to_1950();
  const Matrix3 identity = multiply(back, there);
  const double jd2050 = kJdJ2000 + 50.0 * kDaysPerJulianYear;
  const Matrix3 composed = multiply(iau1976_precession(kJdJ2000, jd2050), there);
  const Matrix3 direct = iau1976_precession(kJd1950, jd2050);
  for (int i = 0; i < 3; ++i) {
    for (int j = 0; j < 3; ++j) {
      EXPECT_EQ(back[i][j], there[j][i]);
      EXPECT_NEAR(identity[i][j], i == j ? 1.0 : 0.0, 1e-15) << i << "," << j;
      EXPECT_NEAR(composed[i][j], direct[i][j], 1e-11) << i << "," << j;
    }
  }
  // Over no interval the rotation is the identity.
  EXPECT_EQ(iau1976_precession(kJd1950, kJd1950)[0][0], 1.0);
}

}  // namespace
}  // namespace mpeph::astro
