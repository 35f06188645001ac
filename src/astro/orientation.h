#pragma once

#include "astro/vector3.h"

namespace mpeph::astro {

struct OrbitOrientation {
  Vector3 p;  // unit vector Sun -> perihelion, equatorial 1950.0
  Vector3 q;  // unit vector 90 degrees of true anomaly ahead of p
};

// The orbit's orientation vectors from omega, Omega, i (degrees, ecliptic and
// equinox 1950.0), expressed in equatorial axes with the obliquity 23.445788.
OrbitOrientation orbit_orientation_vectors(double arg_perihelion, double node, double inclination);

}  // namespace mpeph::astro
