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
// The layouts of the line (columns, formats, ranges, and the forms for
// parabolas, hyperbolas and ellipses too large for the axis field) are
// written for the user in README.md ("ELS.IN: the element line") and in
// man/mpeph.1; a test holds both tables to the formats of element_layouts.h.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "astro/orbit.h"
#include "ends/run_end.h"

namespace mpeph::elements {

// The element set of the run's object.
struct OrbitElements {
  std::string name = std::string(9, ' ');  // nine characters
  double abs_magnitude = 0.0;              // H (a comet's M1), magnitudes
  double slope = 0.0;                      // G (from 2.0: a comet's n; astro/magnitude.h)
  astro::PerihelionOrbit orbit{};          // omega, Omega, i, q, e and T
  // The epoch of the elements (Julian Date, ephemeris time): the date the
  // line gives them for, from which motion away from it is reckoned; for a
  // comet of a catalogue that gives no epoch, its perihelion passage.
  double epoch_jd = 0.0;
  // Marked (column 81 of an element line) as moved to its epoch by two-body
  // motion: the elements do not osculate there.
  bool epoch_moved = false;
};

enum class RecordOutcome { accepted, rejected };

struct ElementResult {
  RecordOutcome outcome = RecordOutcome::rejected;
  // When rejected: the field out of range, its columns, the text there and
  // the range it must lie in (for the line on standard error).
  ends::Cause rejection{};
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
// a named semimajor axis of 0 or -0 (2134).  (An axis field below 0 is the
// perihelion form, which forms no power.)  The RunEnd of a line that looks
// like a line of an MPC catalogue is marked input_rejected.
// A numeric step: it clears the floating-point flags at its start.
ElementResult read_element_record(std::string_view record);

// The mean daily motion (degrees per day) that the named layout forms from
// its semimajor axis a (AU) by Kepler's third law.  An a of 0 or less ends the
// run with the arithmetic report of the real power.
double mean_motion_of_axis(double a);

}  // namespace mpeph::elements
