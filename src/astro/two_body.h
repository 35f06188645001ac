// Two-body motion: the heliocentric position of the object at a time from
// its perihelion passage.
//
// Methods: for e <= 0.95 Kepler's equation of the ellipse, for e >= 1.05
// that of the hyperbola; between them Gauss's method for orbits near the
// parabola (Theoria motus corporum coelestium, 1809), with its series in
// A = alpha tau^2 for the time factor and the anomaly factor, handing over
// to Kepler's equation where |A| exceeds 0.2.  Units: AU, days, the Gaussian
// constant k in radians per day; the frame is that of P and Q.
//
// Deliberate differences from a plain solution, and why:
//  - Kepler's equation: Newton's method from E = M (26 corrections,
//    tolerance 1e-10) runs first, and where it settles its result stands bit
//    for bit, so the positions it gives never change.  Where it does not
//    settle, or would take exp beyond its range, the equation is solved again
//    by Newton's method kept inside a bracket by bisection ([M - 1, M + 1]
//    for the ellipse; between asinh(|M| / e) and asinh(|M| / (e - 1)) for
//    the hyperbola), which always converges: a solvable orbit no longer stops
//    the run.
//  - The mean motion of large orbits: a = 1/u and n = k / |a|^1.5 are formed
//    whenever u = (1 - e) / q is not zero, however large a is, so that
//    Kepler's equation can solve hyperbolas of small |1/a| and near-parabolic
//    orbits handed over to it.  A zero mean motion only remains as a guard.
//  - Gauss's cubic tau + tau^3 / 3 = c: Newton's method from tau = c (21
//    corrections, tolerance 1e-10) runs first and stands where it settles.
//    For a large c (q = 0.005 AU beyond 5.6 years from perihelion, q = 0.001
//    AU beyond one year) it is then still far from the root, and keeping its
//    last value put a sungrazer at 71 AU instead of 24: there the real root
//    is taken in closed form, y = cbrt(W + sqrt(W^2 + 1)), tau = y - 1 / y,
//    W = 1.5 |c|, with the sign of c.
#pragma once

#include "astro/vector3.h"
#include "ends/interrupt.h"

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
// A signal that asks the run to end (interrupt, polled in every iteration)
// throws the interrupted end.
Vector3 two_body_position(double q, double e, double dt, const Vector3& p, const Vector3& q_vec,
                          double k, ends::Interrupt* interrupt = nullptr);

// The heliocentric velocity of an object of two-body motion where it stands
// at `position` (two_body_position's, AU), AU per day: on any conic of
// perihelion distance q and eccentricity e it is sqrt(k^2 / (q (1 + e)))
// (-sin v p + (e + cos v) q_vec), the true anomaly v from the position's
// components along p and q_vec.  Failures: a position at the Sun (r = 0)
// raises the division's flag, which the caller checks.
Vector3 two_body_velocity(double q, double e, const Vector3& position, const Vector3& p,
                          const Vector3& q_vec, double k);

// The size of the conic as two_body_position forms it from q and e: the
// inverse semimajor axis u = (1 - e) / q, the semimajor axis a = 1 / u
// (negative for a hyperbola) and the mean motion n = k / |a|^1.5 in radians
// per day; a and n stay 0 for the parabola (u = 0).
struct ConicSize {
  double u = 0.0;
  double a = 0.0;
  double n = 0.0;
};
ConicSize conic_size(double q, double e, double k);

}  // namespace mpeph::astro
