// The IAU 1976 precession: the mean equator and equinox of J2000.0 for
// places computed in those of 1950.0, and of 1950.0 for orbits and stars
// given in J2000.0.
//
// Computes: the rotation from the mean equator and equinox of one epoch to
// those of another by the IAU 1976 precession: the equatorial angles zeta_A,
// z_A and theta_A of Lieske et al. (1977, A&A 58, 1), in their form for an
// arbitrary starting epoch, composed as R3(-z) R2(theta) R3(-zeta).  The
// program's 1950.0 is JD 2433282.5, the instant of every table's axes;
// J2000.0 is JD 2451545.0.  This one rotation serves mpeph's places of
// J2000.0, mpeph-els's orbits brought from J2000.0 and mpeph-chart's stars,
// so that the three agree to the last bit.
// Units: Julian Dates (TT); the rotation is dimensionless; vectors keep
// their unit; the angles' arcseconds become radians through kDegree.
//
// Deliberate differences: the table's own reductions to 1950.0 (the Sun's
// coordinates of date) use Newcomb's angles (newcomb_precession.h), and those stay as
// they are.  Between 1950.0 and 2000.0 the two systems differ by 0.56"; the
// step to J2000.0 follows today's atlases and catalogues, which are all
// referred by the IAU 1976 constants (FK5).  No E-terms of aberration and no
// equinox correction are applied: the 1950.0 axes here are the dynamical mean
// axes the table is computed in, not the FK4 catalogue frame.
#pragma once

#include "astro/rotation.h"
#include "astro/vector3.h"

namespace mpeph::astro {

// The rotation P from the mean equator and equinox of `from_jd` to those of
// `to_jd`: v(to) = P v(from).
Matrix3 iau1976_precession(double from_jd, double to_jd);

// The rotation from the mean equator and equinox of 1950.0 to those of
// J2000.0.  Depends on nothing: form it once and apply it to every row.
Matrix3 precession_1950_to_j2000();

// The rotation back, from J2000.0 to 1950.0: the transpose of the one above,
// so that an orbit or a star brought to 1950.0 and a place of 1950.0 taken
// to J2000.0 go by the same rotation.
Matrix3 precession_j2000_to_1950();

}  // namespace mpeph::astro
