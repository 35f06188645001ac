// The exact two-body motion of a source orbit, against which a converted
// line is judged: Kepler's equation in universal variables, valid alike for
// ellipses, parabolas and hyperbolas, solved to the last bits of a double.
#pragma once

#include "astro/orbit_rotation.h"
#include "astro/vector3.h"

namespace mpeph::els {

using astro::OrbitAngles;

// A source orbit as the catalogue gives it (angles referred to the ecliptic
// and equinox of J2000.0).
struct SourceMotion {
  OrbitAngles angles;  // J2000.0 ecliptic, degrees
  double eccentricity = 0.0;
  double perihelion_distance = 0.0;  // q, AU
  double perihelion_jd = 0.0;        // a perihelion passage T (TT)
};

// Position in the orbit's plane, AU: x toward perihelion, y toward the true
// anomaly of 90 degrees.
struct PlanePosition {
  double x = 0.0;
  double y = 0.0;
};

// The position dt days after a perihelion passage at distance q with
// eccentricity e, moved with the Gaussian constant.
PlanePosition exact_plane_position(double q, double e, double dt);

// Heliocentric position of the source orbit at the Julian Date t, in the
// axes of mpeph's positions (mean equator and equinox 1950.0 as mpeph turns
// its ecliptic to the equator), AU.
astro::Vector3 exact_position_1950(const SourceMotion& source, double t);

}  // namespace mpeph::els
