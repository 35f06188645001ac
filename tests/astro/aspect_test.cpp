// The elongation and phase angle of the triangle Sun-Earth-object, from
// triangles whose angles are known by construction.
#include "astro/aspect.h"

#include <gtest/gtest.h>

#include <cmath>

#include "checked/checked_math.h"

namespace mpeph::astro {
namespace {

struct TriangleCase {
  const char* what;
  Vector3 sun;
  double delta;
  double r;
  double elongation;
  double phase_angle;
};

const TriangleCase kTriangleCases[] = {
    {"opposition", {1.0, 0.0, 0.0}, 1.0, 2.0, 180.0, 0.0},
    {"superior conjunction", {1.0, 0.0, 0.0}, 2.0, 1.0, 0.0, 0.0},
    {"quadrature", {0.0, 1.0, 0.0}, 1.0, std::sqrt(2.0), 90.0, 45.0},
    {"equilateral", {1.0, 0.0, 0.0}, 1.0, 1.0, 60.0, 60.0},
    {"Sun distance uses all three components", {2.0, 3.0, 6.0}, 1.0, 8.0, 180.0, 0.0},
    // Rounding puts the cosines just beyond -1 and +1 here.
    {"opposition with cosines beyond +-1", {0.3, 0.0, 0.0}, 0.1, 0.4, 180.0, 0.0},
    {"conjunction with cosines beyond 1", {0.3, 0.0, 0.0}, 1.6, 1.3, 0.0, 0.0},
};

TEST(Aspect, ElongationAndPhaseAngleByTheCosineRule) {
  for (const TriangleCase& c : kTriangleCases) {
    checked::clear_float_flags();
    const Aspect aspect = aspect_of(c.sun, c.delta, c.r);
    EXPECT_NO_THROW(checked::check_float_flags()) << c.what;
    EXPECT_NEAR(aspect.elongation, c.elongation, 1e-5) << c.what;
    EXPECT_NEAR(aspect.phase_angle, c.phase_angle, 1e-5) << c.what;
  }
}

}  // namespace
}  // namespace mpeph::astro
