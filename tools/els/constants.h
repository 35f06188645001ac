// Constants of the element conversion, each written once in the form used.
#pragma once

#include <numbers>

#include "astro/constants.h"

namespace mpeph::els {

inline constexpr double kRadiansPerDegree = std::numbers::pi / 180.0;
inline constexpr double kFullCircleDegrees = 360.0;
inline constexpr double kArcsecondsPerDegree = 3600.0;

// Epochs (Julian Dates).
inline constexpr double kJdJ2000 = 2451545.0;
inline constexpr double kJd1950 = astro::kJd1950;  // the 1950.0 that mpeph refers to
inline constexpr double kDaysPerJulianCentury = 36525.0;

// Mean obliquity of the ecliptic of J2000.0 (IAU 1976), arcseconds.
inline constexpr double kObliquityJ2000Arcseconds = 84381.448;
// The obliquity with which mpeph turns its 1950.0 ecliptic angles to the equator.
inline constexpr double kObliquity1950Degrees = astro::kObliquity1950Degrees;

// Gaussian gravitational constant in degrees per day (for n = k / a^1.5 in deg/day).
inline constexpr double kGaussKDegrees = astro::kGaussK / kRadiansPerDegree;
inline constexpr double kKeplerExponent = -1.5;  // n = k a^-1.5

// Limits of the element line as mpeph reads it.
inline constexpr double kMaxEccentricity = 3.0;      // e must stay below
inline constexpr double kMaxAxisOrDistance = 100.0;  // a (e < 1) or q (e >= 1), AU
inline constexpr int kFirstEpochYear = 1900;         // the two-digit epoch year is year - 1900
inline constexpr int kLastEpochYear = 1999;

// The default epoch of a converted line when the source epoch lies outside 1900-1999.
inline constexpr int kDefaultEpochYear = 1990;
inline constexpr int kDefaultEpochMonth = 1;
inline constexpr double kDefaultEpochDay = 1.0;

// The slope parameter G that the MPC takes when none is published, and that
// mpeph's named layout fixes.
inline constexpr double kStandardSlope = 0.15;
inline constexpr double kNamedLayoutSlope = 0.25;

}  // namespace mpeph::els
