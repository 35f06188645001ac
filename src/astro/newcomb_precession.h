// Precession to the mean equator and equinox of 1950.0.
//
// Computes: the rotation by Newcomb's precessional angles zeta, z and theta,
// in the expressions for an arbitrary initial epoch with time in tropical
// millennia (365242.2 days) from 1900 (23042.53" + 139.73" T + 0.06" T^2 per
// millennium for zeta and z, 20046.85" - 85.33" T - 0.37" T^2 for theta).
// These are the constants of the almanacs before 1984, consistent with the
// Newcomb-type solar theory used here; it is not the IAU 1976 precession of
// Lieske et al. (1977), whose rate at J2000 is 2306.2181" per century.
// Units: Julian Dates (ephemeris time), rectangular vectors of any unit.
//
// Literature: S. Newcomb, The Elements of the Four Inner Planets and the
// Fundamental Constants of Astronomy (Washington, 1895), for the constant
// of precession; the angles zeta, z and theta in these expressions as the
// Explanatory Supplement to the Astronomical Ephemeris and the American
// Ephemeris and Nautical Almanac (HMSO, London, 1961) gives them;
// J. H. Lieske, T. Lederle, W. Fricke and B. Morando, "Expressions for the
// precession quantities based upon the IAU (1976) system of astronomical
// constants", A&A 58, 1-16 (1977), for the precession it is not.
#pragma once

#include <array>

#include "astro/vector3.h"

namespace mpeph::astro {

// Rotates v from the mean equator and equinox of jd to those of 1950.0 with
// Newcomb's angles, always formed for the forward interval.
Vector3 precess_to_1950(double jd, const Vector3& v);

// The same rotation formed once, for several vectors of one date.
struct PrecessionTo1950 {
  using Matrix = std::array<std::array<double, 3>, 3>;
  Matrix matrix;            // the forward rotation of the interval
  bool transposed = false;  // applied transposed (jd after 1950.0)
};
PrecessionTo1950 precession_to_1950(double jd);
// Each vector turned exactly as precess_to_1950(jd, v) turns it.
Vector3 precess_to_1950(const PrecessionTo1950& rotation, const Vector3& v);

}  // namespace mpeph::astro
