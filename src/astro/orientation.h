// The orientation of an orbit in space.
//
// Computes: the Gaussian vectors P (towards perihelion) and Q (90 degrees of
// true anomaly ahead) from the argument of perihelion, the node and the
// inclination, referred to the ecliptic and equinox of 1950.0, turned into
// equatorial axes by the mean obliquity of 1950.0, 23.445788 degrees
// (Newcomb's value for that epoch), by the classical formulas for the
// Gaussian vectors.  Units: degrees in, unit vectors out.
//
// Literature: C. F. Gauss, Theoria motus corporum coelestium (1809), for the
// vectors P and Q; their components in equatorial axes as in the Explanatory
// Supplement to the Astronomical Ephemeris (HMSO, London, 1961) and in
// J. M. A. Danby, Fundamentals of Celestial Mechanics (2nd ed., 1988); the
// obliquity is Newcomb's expression 23 deg 27' 8.26" - 46.845" T - 0.0059" T^2
// + 0.00181" T^3 (T in Julian centuries from 1900) at T = 0.5.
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
