// The geometric place of the Sun.
//
// Computes: the Sun's longitude, latitude and radius vector for the mean
// ecliptic and equinox of date by Newcomb's theory of the Sun (Tables of the
// Sun, Astronomical Papers of the American Ephemeris VI, 1895) in a short
// form: mean elements, the elliptic terms (equation of the centre and the
// logarithm of the radius vector, their coefficients polynomials in T), the
// lunar, planetary and long-period perturbations and the great inequality of
// Jupiter; the mean obliquity of date is Newcomb's 23 deg 27' 8.26" -
// 46.845" T - 0.0059" T^2 + 0.00181" T^3.  The rectangular vector is then
// precessed to 1950.0.  The tables: solar_terms.h.
// Units: Julian Dates (ephemeris time); T in Julian centuries from 1900
// January 0.5; radians and AU.
#pragma once

#include "astro/vector3.h"

namespace mpeph::astro {

// The Sun's geometric place for the mean equinox and ecliptic of date.
struct SolarCoordinatesOfDate {
  double longitude = 0.0;  // radians, not reduced to one revolution
  double latitude = 0.0;   // radians
  double radius = 0.0;     // AU
  double obliquity = 0.0;  // mean obliquity of the ecliptic of date, radians
};

// Newcomb's theory of the Sun: mean elements, the elliptic terms, the lunar,
// planetary and long-period perturbations.
//   jd: Julian Date (ephemeris time)
// Failures: an argument of a sine or cosine beyond 2^63 (a jd some 1e15
// years away) throws the arithmetic report.
SolarCoordinatesOfDate solar_coordinates_of_date(double jd);

// Geometric geocentric position of the Sun by Newcomb's theory.
//   jd: Julian Date (ephemeris time)
// Returns the vector Earth -> Sun in AU, equatorial axes of the mean equator
// and equinox of 1950.0.  No failure outcome for finite jd.
Vector3 solar_position(double jd);

// The Sun's place and its rate of change: the Earth's motion as the rows'
// motion on the sky needs it.
struct SolarMotion {
  Vector3 position;  // solar_position(jd), to the bit
  Vector3 velocity;  // its derivative with respect to jd, AU per day, the same axes
};

// What the velocity of solar_motion takes in.
enum class SolarVelocity {
  // Every term's rate and the precession's turning of the axes of date.
  full,
  // Without the rates of the planetary terms and the turning of the axes:
  // the Earth's velocity to 2.5e-6 AU a day (1.5e-4 of it; the largest
  // difference from full over 1600-2400), which moves the direction to an
  // object 0.2 AU or more away by less than 0.002"/min.
  main_terms,
};

// The same place with its velocity, the derivative of the same theory: each
// term's sine and cosine (computed for the place in any case) times the rate
// of its argument, and the polynomial coefficients' own rates; the rates of
// the radius, longitude, latitude and obliquity carried through the
// rectangular vector of date; and the precession's turning of the axes of
// date, by the difference of the rotations to 1950.0 of the date and of a
// day later (the axes turn by 7e-7 radian a day, so the difference's error
// is some 2e-13 AU a day).  The velocity so found agrees with a difference of
// solar_position either side (extrapolated from steps of 1/8 and 1/4 day)
// to 1e-11 AU per day, a millionth of the Earth's speed.
//   jd: Julian Date (ephemeris time)
// Failures: those of solar_position.
SolarMotion solar_motion(double jd, SolarVelocity velocity = SolarVelocity::full);

}  // namespace mpeph::astro
