// Rotations of rectangular vectors: a 3 x 3 matrix, m[row][column].
#pragma once

#include <array>

#include "astro/vector3.h"

namespace mpeph::astro {

using Matrix3 = std::array<std::array<double, 3>, 3>;

// m v: each component summed as x term, then y term, then z term.
inline Vector3 rotate(const Matrix3& m, const Vector3& v) {
  return Vector3{
      (m[0][0] * v.x + m[0][1] * v.y) + m[0][2] * v.z,
      (m[1][0] * v.x + m[1][1] * v.y) + m[1][2] * v.z,
      (m[2][0] * v.x + m[2][1] * v.y) + m[2][2] * v.z,
  };
}

}  // namespace mpeph::astro
