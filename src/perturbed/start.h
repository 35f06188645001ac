// The state an integration starts from: the orbit of an element set as a
// heliocentric position and velocity at its osculating epoch, in the axes
// the planets' places are given in (the mean equator and equinox of
// J2000.0).
//
// Frames: catalogue elements (the MPC's, JPL's) refer to the ecliptic and
// equinox of J2000.0, turned to the equator by the IAU 1976 obliquity
// 84381.448"; the elements of an ELS.IN line refer to the program's 1950.0
// ecliptic, whose equatorial axes (astro/orbit.h) are carried to J2000.0 by
// the IAU 1976 precession (astro/equinox.h).
#pragma once

#include "astro/orbit.h"
#include "astro/rotation.h"
#include "perturbed/conic.h"

namespace mpeph::perturbed {

// A conic in the ecliptic and equinox of J2000.0.
struct EclipticElements {
  double q = 0.0;               // perihelion distance, AU
  double e = 0.0;               // eccentricity
  double perihelion_jd = 0.0;   // T, TT
  double arg_perihelion = 0.0;  // omega, degrees
  double node = 0.0;            // Omega, degrees
  double inclination = 0.0;     // i, degrees
};

// The elements of a minor planet's line (a, e, M at the epoch) as a conic:
// q = (1 - e) a, T = epoch - M / n with n = k a^-1.5.
EclipticElements minor_planet_elements(double a, double e, double mean_anomaly_deg, double epoch,
                                       double arg_perihelion, double node, double inclination);

// The rotation from the ecliptic of J2000.0 to its equator.
astro::Matrix3 ecliptic_j2000_to_equator();

// The conic of catalogue elements in the J2000.0 equatorial axes.
Conic equatorial_conic(const EclipticElements& elements);

// The conic of an ELS.IN orbit (its T, P, Q in the program's 1950.0
// equatorial axes) in the J2000.0 equatorial axes.
Conic equatorial_conic(const astro::OrbitGeometry& orbit);

// The heliocentric state at jd on the conic, about the Sun (gm = k^2).
State sun_state(const Conic& conic, double jd);

}  // namespace mpeph::perturbed
