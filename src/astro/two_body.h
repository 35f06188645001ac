#pragma once

#include "astro/vector3.h"

namespace mpeph::astro {

// Heliocentric position by two-body motion (ellipse, hyperbola, or Gauss's
// near-parabolic method with its hand-over to Kepler's equation).
//   q: perihelion distance (AU); e: eccentricity; dt: days since perihelion
//   p, q_vec: orientation vectors; k: Gaussian constant
// Returns the position in AU in the frame of p and q_vec.
// Failures: an orbit that cannot be solved throws fields::RunEnd of kind
// orbit_failure; an arithmetic failure throws the arithmetic report.
Vector3 two_body_position(double q, double e, double dt, const Vector3& p, const Vector3& q_vec,
                          double k);

}  // namespace mpeph::astro
