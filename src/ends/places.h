// The one table of report places: where in the program a failure happened,
// as the place line of the error report prints it ("PC = ssss: oooo", both
// numbers in hexadecimal).  The first number names the subsystem, the second
// the operation in it.  The units' own failures (a file not found, a full
// device, a bad line of ELS.IN) carry no place and print 0000: 0000.
//
// Numbering:
//   subsystem 1, the run driver: 0001 the orbit's geometry formed once per
//     object; 0041 to 004A the observables of a row; 0051 and 0052 the
//     internal records of the printed row, 0053 that of the column header.
//   subsystem 2, the element reader: 0001 to 0004.
//   subsystem 4, the positional astronomy: the hundreds name the computation
//     (1 the Sun, 2 precession, 3 the orbit's orientation, 4 two-body
//     motion, 5 the geocentric place, 6 the magnitude).
// A new failure site takes a new row here; numbers are never reused.
#pragma once

#include <cstdint>

#include "ends/run_end.h"

namespace mpeph::ends {

inline constexpr std::uint16_t kDriverSubsystem = 1;
inline constexpr std::uint16_t kElementsSubsystem = 2;
inline constexpr std::uint16_t kAstroSubsystem = 4;

namespace place {

// The run driver.
inline constexpr Place kOrbitGeometry{kDriverSubsystem, 0x01};
inline constexpr Place kSunDistance{kDriverSubsystem, 0x41};
inline constexpr Place kElongationRoot{kDriverSubsystem, 0x42};
inline constexpr Place kElongationAngle{kDriverSubsystem, 0x43};
inline constexpr Place kPhaseRoot{kDriverSubsystem, 0x44};
inline constexpr Place kPhaseAngle{kDriverSubsystem, 0x45};
inline constexpr Place kLogDelta{kDriverSubsystem, 0x46};
inline constexpr Place kLogR{kDriverSubsystem, 0x47};
inline constexpr Place kSexagesimalSplit{kDriverSubsystem, 0x48};
inline constexpr Place kWholeHours{kDriverSubsystem, 0x49};
inline constexpr Place kRowFlags{kDriverSubsystem, 0x4A};
inline constexpr Place kEditRecord{kDriverSubsystem, 0x51};
inline constexpr Place kHeaderRecord{kDriverSubsystem, 0x53};

// The element reader.
inline constexpr Place kElementFields{kElementsSubsystem, 1};       // a field of the record
inline constexpr Place kAxisMeanMotion{kElementsSubsystem, 2};      // n from the semimajor axis
inline constexpr Place kPerihelionPassage{kElementsSubsystem, 3};   // T and its calendar date
inline constexpr Place kPerihelionDistance{kElementsSubsystem, 4};  // q

// The positional astronomy: the Sun.
inline constexpr Place kLunarTerms{kAstroSubsystem, 101};
inline constexpr Place kGreatInequality{kAstroSubsystem, 102};
inline constexpr Place kLongPeriodTerms{kAstroSubsystem, 103};
inline constexpr Place kEllipticTerms{kAstroSubsystem, 104};
inline constexpr Place kEllipticRadius{kAstroSubsystem, 105};
inline constexpr Place kPlanetaryTerms{kAstroSubsystem, 106};
inline constexpr Place kRadiusVector{kAstroSubsystem, 107};
inline constexpr Place kSolarRectangular{kAstroSubsystem, 108};
// Precession.
inline constexpr Place kPrecessionAngles{kAstroSubsystem, 201};
// The orbit's orientation.
inline constexpr Place kOrientationAngles{kAstroSubsystem, 301};
// Two-body motion.
inline constexpr Place kMeanMotion{kAstroSubsystem, 401};
inline constexpr Place kParabolicMotion{kAstroSubsystem, 402};
inline constexpr Place kSeriesFactors{kAstroSubsystem, 403};
inline constexpr Place kKeplerEllipse{kAstroSubsystem, 404};
inline constexpr Place kKeplerHyperbola{kAstroSubsystem, 405};
inline constexpr Place kSafeguardedKepler{kAstroSubsystem, 406};
inline constexpr Place kPlaneEllipse{kAstroSubsystem, 407};
inline constexpr Place kPlaneHyperbola{kAstroSubsystem, 408};
inline constexpr Place kOrbitSolution{kAstroSubsystem, 409};
// The geocentric place.
inline constexpr Place kGeocentricDistance{kAstroSubsystem, 501};
inline constexpr Place kHeliocentricDistance{kAstroSubsystem, 502};
inline constexpr Place kRightAscension{kAstroSubsystem, 503};
inline constexpr Place kDeclination{kAstroSubsystem, 504};
inline constexpr Place kLightTime{kAstroSubsystem, 505};
// The magnitude.
inline constexpr Place kPhaseTangent{kAstroSubsystem, 601};
inline constexpr Place kPhasePower{kAstroSubsystem, 602};
inline constexpr Place kPhaseExponential{kAstroSubsystem, 603};
inline constexpr Place kPhaseLogarithm{kAstroSubsystem, 604};

}  // namespace place
}  // namespace mpeph::ends
