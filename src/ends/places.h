// Where in the positional astronomy an arithmetic failure or an orbit failure
// happened, as printed in the place line of the error report: subsystem 4 and
// an operation number whose hundreds name the computation.
#pragma once

#include <cstdint>

#include "ends/run_end.h"

namespace mpeph::astro {

inline constexpr std::uint16_t kAstroSubsystem = 4;

namespace operation {
// The Sun.
inline constexpr std::uint16_t kLunarTerms = 101;
inline constexpr std::uint16_t kGreatInequality = 102;
inline constexpr std::uint16_t kLongPeriodTerms = 103;
inline constexpr std::uint16_t kEllipticTerms = 104;
inline constexpr std::uint16_t kEllipticRadius = 105;
inline constexpr std::uint16_t kPlanetaryTerms = 106;
inline constexpr std::uint16_t kRadiusVector = 107;
inline constexpr std::uint16_t kSolarRectangular = 108;
// Precession.
inline constexpr std::uint16_t kPrecessionAngles = 201;
// Orbit orientation.
inline constexpr std::uint16_t kOrientationAngles = 301;
// Two-body motion.
inline constexpr std::uint16_t kMeanMotion = 401;
inline constexpr std::uint16_t kParabolicMotion = 402;
inline constexpr std::uint16_t kSeriesFactors = 403;
inline constexpr std::uint16_t kKeplerEllipse = 404;
inline constexpr std::uint16_t kKeplerHyperbola = 405;
inline constexpr std::uint16_t kSafeguardedKepler = 406;
inline constexpr std::uint16_t kPlaneEllipse = 407;
inline constexpr std::uint16_t kPlaneHyperbola = 408;
inline constexpr std::uint16_t kOrbitSolution = 409;
// Geocentric place.
inline constexpr std::uint16_t kGeocentricDistance = 501;
inline constexpr std::uint16_t kHeliocentricDistance = 502;
inline constexpr std::uint16_t kRightAscension = 503;
inline constexpr std::uint16_t kDeclination = 504;
inline constexpr std::uint16_t kLightTime = 505;
// Magnitude.
inline constexpr std::uint16_t kPhaseTangent = 601;
inline constexpr std::uint16_t kPhasePower = 602;
inline constexpr std::uint16_t kPhaseExponential = 603;
inline constexpr std::uint16_t kPhaseLogarithm = 604;
}  // namespace operation

// The place of an operation of this subsystem.
constexpr ends::Place astro_place(std::uint16_t operation) {
  return ends::Place{kAstroSubsystem, operation};
}

}  // namespace mpeph::astro
