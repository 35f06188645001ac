// The element line of ELS.IN: its two layouts, their decoding into the
// element set and the range tests.
//
// Computes: from the elements at an epoch (mean anomaly M and mean motion n,
// or for e >= 1 the days from perihelion) the perihelion passage T as a
// calendar date and the perihelion distance q = (1 - e) a.  Units: degrees,
// AU, days; angles referred to the ecliptic and equinox of 1950.0.  The mean
// motion of the named layout comes from Kepler's third law n = k a^(-3/2)
// with the Gaussian constant k = 0.01720209895 (a body of negligible mass).
//
// A line of ELS.IN may end with a carriage return, a line feed or both: files
// written on any system read line by line (the units read it; this reader
// sees the first line's characters only).
//
// How to write an element line
// ----------------------------
// Only the first line of ELS.IN is read, as 94 columns (a shorter line is
// completed with blanks).  Column 73 tells the layout: a point there means
// the packed layout, anything else the named layout.  Angles are in degrees,
// referred to the ecliptic and equinox of 1950.0.
//
// Every number stands right-aligned in its columns or carries its own decimal
// point: a blank inside a field counts as a zero (an epoch day typed "5 "
// reads as 50), and a field without a point takes the implied decimals shown
// after the point of its width (for instance "   1234567" in F10.6 is 1.234567).
//
// Packed layout (columns 1-94):
//   cols  width  format  content
//    1-5    5    A5      packed identification: number, survey or
//                        provisional designation (decoded into the name)
//    6-10   5    F5.2    H, absolute magnitude
//   11-20  10    F10.6   M, mean anomaly at the epoch, degrees
//   21-30  10    F10.6   argument of perihelion, 0 <= w < 360
//   31-40  10    F10.6   longitude of the ascending node, 0 <= node < 360
//   41-49   9    F9.6    inclination, 0 <= i < 360
//   50-59  10    F10.8   e, eccentricity, 0 <= e < 3
//   60-70  11    F11.9   n, mean daily motion, degrees per day
//   71-80  10    F10.7   a, semimajor axis, AU, 0 <= a < 100, or -q
//                        (see below); its point must stand in column 73
//   81-82   2            not read
//   83-86   4    F4.1    G, slope parameter (blank gives 0.0)
//   87-88   2            not read
//   89-90   2    I2      epoch year minus 1900 (blank gives 1900)
//   91-92   2    I2      epoch month, 1 to 12
//   93-94   2    F2.0    epoch day, 1 <= day < 32
//
// Named layout (columns 1-66; column 73 must not hold a point):
//   cols  width  format  content
//    1-9    9    A9      name of the object
//   10      1            not read
//   11-15   5    F5.2    H, absolute magnitude
//   16      1            not read
//   17-18   2    I2      epoch year minus 1900
//   19-20   2    I2      epoch month, 1 to 12
//   21-22   2    F2.0    epoch day, 1 <= day < 32
//   23-30   8    F8.2    M, mean anomaly at the epoch, degrees
//   31-38   8    F8.2    argument of perihelion, 0 <= w < 360
//   39-45   7    F7.2    longitude of the ascending node, 0 <= node < 360
//   46-51   6    F6.2    inclination, 0 <= i < 360
//   52-59   8    F8.4    e, eccentricity, 0 <= e < 3
//   60-66   7    F7.4    a, semimajor axis, AU, 0 < a < 100, or -q
// The named layout has no mean motion (it is formed from a by Kepler's third
// law) and no G (0.25 is taken).
//
// Comets and other orbits with e >= 1 (parabolas, hyperbolas), in either
// layout: the semimajor-axis field holds the perihelion distance q in AU
// (0 < q < 100), and the mean-anomaly field holds the time from perihelion
// passage to the epoch in days (positive when the epoch is after the
// perihelion, negative before).  The mean-motion field of the packed layout is
// then not used.  Example: a parabola with perihelion on 1990 April 9.9138 and
// the epoch 1990 April 1 carries -8.9138 in the mean-anomaly field.
//
// The perihelion form of an ellipse (e < 1), for orbits whose a the field
// cannot hold (long-period comets, distant objects with a of 100 AU or more):
// the semimajor-axis field holds -q, minus the perihelion distance in AU
// (0 < q < 100), and the mean-anomaly field the days from perihelion passage
// to the epoch, as for e >= 1; no mean motion is formed (named layout) or read
// (packed layout).  A field that reads as -0.0 is not below 0 and keeps its
// classic meaning.  The packed layout still needs its point in column 73,
// which "-9.9999999" has: there the form holds q < 10 AU only.  With e >= 1
// a negative field is out of range as before.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "astro/orbit.h"

namespace mpeph::elements {

// The element set of the run's object.
struct OrbitElements {
  std::string name = std::string(9, ' ');  // nine characters
  double abs_magnitude = 0.0;              // H, magnitudes
  double slope = 0.0;                      // G
  double arg_perihelion = 0.0;             // omega, degrees, ecliptic and equinox 1950.0
  double node = 0.0;                       // Omega, degrees
  double inclination = 0.0;                // i, degrees
  double eccentricity = 0.0;               // e
  double perihelion_distance = 0.0;        // q, AU
  std::int32_t perihelion_year = 0;        // perihelion passage T as a calendar date
  std::int32_t perihelion_month = 0;
  double perihelion_day = 0.0;
};

enum class RecordOutcome { accepted, rejected };

struct ElementResult {
  RecordOutcome outcome = RecordOutcome::rejected;
  OrbitElements elements{};  // filled only when accepted
};

// Decodes the element record (the first line of ELS.IN as read with "(A94)")
// into the element set and tests its ranges.
//   record: the 94 characters of the record (a shorter text is completed with
//           blanks, characters past the 94th are not looked at)
// Computes, for e < 1, T = epoch - M / n (n from the axis in the named
// layout) and q = (1 - e) a; for e >= 1, T = epoch - the days of the
// mean-anomaly field and q = the axis field; for e < 1 with an axis field
// below 0, T likewise and q = minus the axis field.  T is returned as a
// calendar date.
// Returns accepted with the elements, or rejected ("Input wrong") when the
// epoch month or day, or afterwards an angle, e, a or q is out of range.
// Throws ends::RunEnd with the error report when a field does not read as a
// number (the internal-record report, e.g. 1236) or when the arithmetic fails
// before the range tests: a packed mean motion of 0 (2100, or 2136 with M = 0),
// a named semimajor axis of 0 (2134) or below (2133).
// A numeric step: it clears the floating-point flags at its start.
ElementResult read_element_record(std::string_view record);

// The element set's orbit in the terms of its perihelion, for
// astro::orbit_geometry.
astro::PerihelionOrbit perihelion_orbit(const OrbitElements& elements);

// The mean daily motion (degrees per day) that the named layout forms from
// its semimajor axis a (AU) by Kepler's third law.  An a of 0 or less ends the
// run with the arithmetic report of the real power.
double mean_motion_of_axis(double a);

}  // namespace mpeph::elements
