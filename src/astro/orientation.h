// The orientation of an orbit in space.
//
// Computes: the Gaussian vectors P (towards perihelion) and Q (90 degrees of
// true anomaly ahead) from the argument of perihelion, the node and the
// inclination, referred to the ecliptic and equinox of 1950.0, turned into
// equatorial axes by the mean obliquity of 1950.0, 23.445788 degrees
// (Newcomb's value for that epoch), by the classical formulas for the
// Gaussian vectors.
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
