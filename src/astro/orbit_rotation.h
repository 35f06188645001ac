// Rotation of an orbit's orientation from the ecliptic and equinox of J2000.0
// to the ecliptic and equinox of 1950.0 as mpeph defines them: for the
// elements of the catalogues, which refer them to J2000.0, taken by mpeph
// itself at their own epoch and by mpeph-els into ELS.IN lines.
//
// Computes: the turn of the orbit's pole and perihelion directions by the
// rotation from the J2000.0 ecliptic to the 1950.0 ecliptic (through the
// J2000.0 equator, the IAU 1976 precession and the 1950.0 equator), and the
// angles omega, Omega and i of the turned directions.  Units: degrees; the
// rotations are dimensionless.  For two-body motion the turn is exact at
// any epoch: the orbit is the same, only its axes change.
#pragma once

#include "astro/rotation.h"
#include "astro/vector3.h"

namespace mpeph::astro {

struct OrbitAngles {
  double arg_perihelion = 0.0;  // omega, degrees
  double node = 0.0;            // Omega, degrees
  double inclination = 0.0;     // i, degrees
};

// The rotation from ecliptic axes of J2000.0 to the 1950.0 ecliptic axes of
// mpeph: J2000 ecliptic -> J2000 equator (obliquity 84381.448"), IAU 1976
// precession to JD 2433282.5 (the inverse of the rotation by which mpeph takes
// its places to J2000.0), 1950.0 equator -> ecliptic (obliquity 23.445788).
Matrix3 ecliptic_j2000_to_1950();

// The same rotation followed by mpeph's own turn of its 1950.0 ecliptic axes
// to the equator (obliquity 23.445788): the axes of mpeph's positions.
Matrix3 ecliptic_j2000_to_equator_1950();

// Unit vectors of the orbit in its ecliptic axes: the pole (angular momentum
// direction) and the direction of perihelion.
struct OrbitDirections {
  Vector3 pole;
  Vector3 perihelion;
};
OrbitDirections orbit_directions(const OrbitAngles& angles);

// The angles of an orbit from its pole and perihelion directions; each angle
// in [0, 360).  For a pole along the z axis (i = 0 or 180) the node is taken
// as 0 and omega carries the longitude of perihelion.
OrbitAngles angles_from_directions(const OrbitDirections& directions);

// Rotates the orbit's pole and perihelion directions by r and returns the
// angles in the new axes.
OrbitAngles rotate_orbit(const Matrix3& r, const OrbitAngles& angles);

}  // namespace mpeph::astro
