// The aspect of the object: the angles of the triangle Sun-Earth-object.
//
// Computes the elongation (the angle Sun-Earth-object) and the phase angle
// (Sun-object-Earth) from the three sides by the cosine rule: the cosine
// from the sides, the sine as the root of 1 - cos^2, the angle by the arc
// tangent of the two.  The absolute value under the root keeps a cosine that
// rounding put just beyond +-1 from failing (the angle is then 0 or 180).
// Units: AU in, degrees out; the Sun's vector (Earth -> Sun) in any axes.
#pragma once

#include "astro/vector3.h"

namespace mpeph::astro {

struct Aspect {
  double elongation = 0.0;   // degrees, 0..180
  double phase_angle = 0.0;  // degrees, 0..180
};

// The elongation and phase angle of an object at distance delta from the
// Earth and r from the Sun, the Sun at `sun` from the Earth.
// A zero side divides by zero (a plain operation: only the floating-point
// flags are raised); the checked root and arc tangent end the run with the
// arithmetic report.
Aspect aspect_of(const Vector3& sun, double delta, double r);

}  // namespace mpeph::astro
