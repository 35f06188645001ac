#pragma once

#include "astro/vector3.h"

namespace mpeph::astro {

// Geometric geocentric position of the Sun by Newcomb's theory.
//   jd: Julian Date (ephemeris time)
// Returns the vector Earth -> Sun in AU, equatorial axes of the mean equator
// and equinox of 1950.0.  No failure outcome for finite jd.
Vector3 solar_position(double jd);

}  // namespace mpeph::astro
