// Constants of the positional astronomy, each in the form the computations
// use: angles in radians unless named in degrees, distances in AU, times in
// days.  Pi is held to 15 digits, and every degree-to-radian conversion of the
// astronomy uses kDegree formed once from it, so that all of them round alike
// (but one: the mean obliquity of date, whose series in degrees is divided by
// the full-precision kDegreesPerRadian as it has always been computed; the
// two differ in the last bit, and the Sun's position of date with them).
#pragma once

#include <numbers>

namespace mpeph::astro {

inline constexpr double kPi = 3.14159265358979;  // pi as stored
// Radians per degree, formed from the stored pi.
inline constexpr double kDegree = kPi / 180.0;
inline constexpr double kGaussK = 0.01720209895;  // Gaussian gravitational constant, rad/day
inline constexpr double kMasPerRadian = 206264806.2470964;  // 0.001" per radian
inline constexpr double kRadiansPerArcsecond = 4.848136811e-06;
inline constexpr double kDegreesPerRadian = 57.29577951308232;  // the obliquity's only
inline constexpr double kLightTimePerAu = 0.0057756;            // days
inline constexpr double kJd1950 = 2433282.5;                    // the instant taken as 1950.0
inline constexpr double kObliquity1950Degrees = 23.445788;
// Mean obliquity of the ecliptic of J2000.0 (IAU 1976), arcseconds: the
// catalogues' ecliptic of J2000.0.
inline constexpr double kObliquityJ2000Arcseconds = 84381.448;
inline constexpr double kJdJ2000 = 2451545.0;  // J2000.0, 2000 January 1.5 TT
inline constexpr double kDaysPerJulianCentury = 36525.0;
inline constexpr double kDaysPerJulianYear = 365.25;
inline constexpr double kArcsecondsPerDegree = 3600.0;
inline constexpr double kFullCircleDegrees = 360.0;

// Radians per degree from pi to full precision: the conversion of the
// companion programs and the catalogue readers, which compute afresh rather
// than as the classic table always has (that one is kDegree).
inline constexpr double kRadiansPerDegree = std::numbers::pi / 180.0;

}  // namespace mpeph::astro
