// The one table of report places: where in the program a failure happened,
// as the place line of the error report prints it ("PC = ssss: oooo", both
// numbers printed in hexadecimal).  The first number names the subsystem, the
// second the operation in it; the words name the computation on the line on
// standard error.  The units' own failures (a file not found, a full device,
// a bad line of ELS.IN) carry no place and print 0000: 0000.
//
// Numbering, as written below (the driver's operations in hexadecimal, the
// astronomy's in decimal, so that 201 prints as 00C9):
//   subsystem 1, the run and its row: 0x01 the orbit's geometry formed once
//     per object; 0x41 to 0x4B the observables of a row (the aspect and the
//     magnitude among them, computed in astro/); 0x51 the work record of the
//     printed row (table/), 0x53 that of the column header.
//   subsystem 2, the element reader: 1 to 4.
//   subsystem 4, the positional astronomy: the hundreds name the computation
//     (1 the Sun, 2 precession, 3 the orbit's orientation, 4 two-body
//     motion, 5 the geocentric place, 6 the phase term, 7 the integration of
//     the motion with the planets).
// A new failure site takes a new row here; numbers are never reused (0x52,
// the read-back of the precision digit, is retired).
#pragma once

#include <cstdint>

#include "ends/run_end.h"

namespace mpeph::ends {

inline constexpr std::uint16_t kDriverSubsystem = 1;
inline constexpr std::uint16_t kElementsSubsystem = 2;
inline constexpr std::uint16_t kAstroSubsystem = 4;

namespace place {

// The run and its row.
inline constexpr Place kOrbitGeometry{kDriverSubsystem, 0x01,
                                      "the orientation of the orbit in space"};
inline constexpr Place kSunDistance{kDriverSubsystem, 0x41, "the Sun's distance from the Earth"};
inline constexpr Place kElongationRoot{kDriverSubsystem, 0x42,
                                       "the elongation from the Sun (a square root)"};
inline constexpr Place kElongationAngle{kDriverSubsystem, 0x43,
                                        "the elongation from the Sun (its angle)"};
inline constexpr Place kPhaseRoot{kDriverSubsystem, 0x44, "the phase angle (a square root)"};
inline constexpr Place kPhaseAngle{kDriverSubsystem, 0x45, "the phase angle (its angle)"};
inline constexpr Place kLogDelta{kDriverSubsystem, 0x46, "the magnitude (the logarithm of Delta)"};
inline constexpr Place kLogR{kDriverSubsystem, 0x47, "the magnitude (the logarithm of r)"};
inline constexpr Place kSexagesimalSplit{
    kDriverSubsystem, 0x48, "the right ascension and declination split into degrees and minutes"};
inline constexpr Place kWholeHours{kDriverSubsystem, 0x49, "the hours of the right ascension"};
inline constexpr Place kRowFlags{kDriverSubsystem, 0x4A, "the numbers of the row"};
inline constexpr Place kSkyMotion{kDriverSubsystem, 0x4B, "the motion on the sky"};
inline constexpr Place kEditRecord{kDriverSubsystem, 0x51, "the editing of the row"};
inline constexpr Place kHeaderRecord{kDriverSubsystem, 0x53, "the editing of the column header"};

// The element reader.
inline constexpr Place kElementFields{kElementsSubsystem, 1, "a field of the element line"};
inline constexpr Place kAxisMeanMotion{
    kElementsSubsystem, 2,
    "the mean motion n = k a^-1.5 from the semimajor axis a (columns 60-66 of the "
    "named layout)"};
inline constexpr Place kPerihelionPassage{
    kElementsSubsystem, 3,
    "the perihelion passage T = epoch - M / n (M and n: columns 11-20 and 60-70 of the packed "
    "layout, M in columns 23-30 of the named)"};
inline constexpr Place kPerihelionDistance{kElementsSubsystem, 4,
                                           "the perihelion distance q = (1 - e) a"};

// The positional astronomy: the Sun.
inline constexpr Place kLunarTerms{kAstroSubsystem, 101, "the Sun's place (the Moon's terms)"};
inline constexpr Place kGreatInequality{kAstroSubsystem, 102,
                                        "the Sun's place (the great inequality)"};
inline constexpr Place kLongPeriodTerms{kAstroSubsystem, 103,
                                        "the Sun's place (the long-period terms)"};
inline constexpr Place kEllipticTerms{kAstroSubsystem, 104,
                                      "the Sun's place (the Earth's ellipse)"};
inline constexpr Place kEllipticRadius{kAstroSubsystem, 105,
                                       "the Sun's distance (the Earth's ellipse)"};
inline constexpr Place kPlanetaryTerms{kAstroSubsystem, 106,
                                       "the Sun's place (the planets' terms)"};
inline constexpr Place kRadiusVector{kAstroSubsystem, 107, "the Sun's distance"};
inline constexpr Place kSolarRectangular{kAstroSubsystem, 108, "the Sun's coordinates"};
// Precession.
inline constexpr Place kPrecessionAngles{kAstroSubsystem, 201, "the precession to 1950.0"};
// The orbit's orientation.
inline constexpr Place kOrientationAngles{kAstroSubsystem, 301,
                                          "the orientation of the orbit in space"};
// Two-body motion.
inline constexpr Place kMeanMotion{kAstroSubsystem, 401, "the two-body motion (the mean motion)"};
inline constexpr Place kParabolicMotion{kAstroSubsystem, 402,
                                        "the two-body motion (the near-parabolic method)"};
inline constexpr Place kSeriesFactors{kAstroSubsystem, 403,
                                      "the two-body motion (the near-parabolic series)"};
inline constexpr Place kKeplerEllipse{kAstroSubsystem, 404,
                                      "the two-body motion (Kepler's equation of the ellipse)"};
inline constexpr Place kKeplerHyperbola{kAstroSubsystem, 405,
                                        "the two-body motion (Kepler's equation of the hyperbola)"};
inline constexpr Place kSafeguardedKepler{kAstroSubsystem, 406,
                                          "the two-body motion (Kepler's equation, solved again)"};
inline constexpr Place kPlaneEllipse{kAstroSubsystem, 407,
                                     "the two-body motion (the place in the ellipse's plane)"};
inline constexpr Place kPlaneHyperbola{kAstroSubsystem, 408,
                                       "the two-body motion (the place in the hyperbola's plane)"};
inline constexpr Place kOrbitSolution{kAstroSubsystem, 409, "the two-body motion"};
// The geocentric place.
inline constexpr Place kGeocentricDistance{kAstroSubsystem, 501, "the distance from the Earth"};
inline constexpr Place kHeliocentricDistance{kAstroSubsystem, 502, "the distance from the Sun"};
inline constexpr Place kRightAscension{kAstroSubsystem, 503, "the right ascension"};
inline constexpr Place kDeclination{kAstroSubsystem, 504, "the declination"};
inline constexpr Place kLightTime{kAstroSubsystem, 505, "the light-time iteration"};
// The magnitude.
inline constexpr Place kPhaseTangent{
    kAstroSubsystem, 601, "the magnitude's phase law (the tangent of half the phase angle)"};
inline constexpr Place kPhasePower{kAstroSubsystem, 602, "the magnitude's phase law (its powers)"};
inline constexpr Place kPhaseExponential{kAstroSubsystem, 603,
                                         "the magnitude's phase law (its exponentials)"};
inline constexpr Place kPhaseLogarithm{
    kAstroSubsystem, 604,
    "the magnitude's phase law (the logarithm of (1 - G) phi1 + G phi2: check G)"};
// The motion with the planets.
inline constexpr Place kIntegration{kAstroSubsystem, 701,
                                    "the integration of the motion with the planets"};

}  // namespace place
}  // namespace mpeph::ends
