// Comparison helpers of the astronomy tests.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <tuple>

#include "astro/vector3.h"

namespace mpeph::astro::testing {

// |value - expected| <= tol, both printed to 17 digits when it fails.
inline ::testing::AssertionResult near(double value, double expected, double tol) {
  // A NaN in either value makes this comparison false, so it counts as a failure; a tolerance of
  // 0.0 demands equal values, though 0.0 and -0.0 still match.
  if (std::fabs(value - expected) <= tol) return ::testing::AssertionSuccess();
  char text[160];
  // The difference keeps its sign: 1 against 1.5 with tolerance 0.1 prints "difference -0.5 >
  // 0.1".
  std::snprintf(text, sizeof text, "value %.17g, expected %.17g, difference %.3g > %.3g", value,
                expected, value - expected, tol);
  return ::testing::AssertionFailure() << text;
}

// The tolerance bounds each component separately, not the length of the difference, which can
// reach sqrt(3) times tol. The first component outside it ends the check, so later ones go
// unreported.
inline ::testing::AssertionResult near(const Vector3& value, const Vector3& expected, double tol) {
  for (const auto& [v, x, axis] :
       {std::tuple{value.x, expected.x, "x"}, std::tuple{value.y, expected.y, "y"},
        std::tuple{value.z, expected.z, "z"}}) {
    ::testing::AssertionResult r = near(v, x, tol);
    if (!r) return r << " (component " << axis << ")";
  }
  return ::testing::AssertionSuccess();
}

inline double dot(const Vector3& a, const Vector3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
inline double length(const Vector3& a) { return std::sqrt(dot(a, a)); }
// Order matters: x cross y gives +z, y cross x gives -z, which the right-handedness checks rely
// on.
inline Vector3 cross(const Vector3& a, const Vector3& b) {
  return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
inline Vector3 scaled(const Vector3& a, double s) { return {a.x * s, a.y * s, a.z * s}; }
inline Vector3 sum(const Vector3& a, const Vector3& b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
inline Vector3 difference(const Vector3& a, const Vector3& b) {
  return {a.x - b.x, a.y - b.y, a.z - b.z};
}

// The true value of pi, for test-side conversions.
inline constexpr double kTruePi = 3.141592653589793;

}  // namespace mpeph::astro::testing
