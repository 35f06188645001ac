#pragma once

#include "astro/vector3.h"

namespace mpeph::astro {

// Heliocentric position by two-body motion (ellipse, hyperbola, or Gauss's
// near-parabolic method with its hand-over to Kepler's equation).
//   q: perihelion distance (AU); e: eccentricity; dt: days since perihelion
//   p, q_vec: orientation vectors; k: Gaussian constant
// Returns the position in AU in the frame of p and q_vec.
// Kepler's equation is solved by Newton's method from E = M (26 corrections,
// tolerance 1e-10); where that does not settle, or would take exp beyond
// its range, a bracketed Newton-bisection method solves it again to the same
// tolerance, and the abandoned attempt leaves no arithmetic flag raised.
// Failures: an orbit that cannot be solved (Gauss's time factor unsettled
// after 21 passes, a hyperbolic anomaly beyond the range of exp, zero mean
// motion) throws ends::RunEnd of kind orbit_failure, after reporting any
// earlier failed plain operation; a named function's failure throws the
// arithmetic report.  The caller clears and checks the arithmetic flags.
Vector3 two_body_position(double q, double e, double dt, const Vector3& p, const Vector3& q_vec,
                          double k);

}  // namespace mpeph::astro
