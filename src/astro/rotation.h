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

// The product a b: each element summed as the terms of columns 0, 1, 2 of a.
inline Matrix3 multiply(const Matrix3& a, const Matrix3& b) {
  Matrix3 p{};
  for (int r = 0; r < 3; ++r) {
    for (int c = 0; c < 3; ++c) {
      p[r][c] = a[r][0] * b[0][c] + a[r][1] * b[1][c] + a[r][2] * b[2][c];
    }
  }
  return p;
}

// The inverse of a rotation.
inline Matrix3 transpose(const Matrix3& a) {
  Matrix3 t{};
  for (int r = 0; r < 3; ++r) {
    for (int c = 0; c < 3; ++c) t[r][c] = a[c][r];
  }
  return t;
}

}  // namespace mpeph::astro
