// Writing an ELS.IN element line (ecliptic and equinox 1950.0) in mpeph's
// packed or named layout.
#pragma once

#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "mpc_line.h"
#include "precession.h"
#include "time/calendar.h"

namespace mpeph::els {

// The elements of an ELS.IN line, before they are edited into columns.
struct ElsOrbit {
  std::optional<std::string> packed_field;  // five characters: packed layout
  std::string name;                         // nine characters: named layout otherwise
  double abs_magnitude = 0.0;               // H
  double slope = 0.0;                       // G (packed layout only)
  time::CalendarDate epoch;                 // 0h of a whole day of 1900-1999
  OrbitAngles angles;                       // ecliptic and equinox 1950.0, degrees
  double eccentricity = 0.0;
  // Days from the perihelion passage to the epoch (negative when the epoch
  // comes first): for e < 1 the passage nearest to the epoch (within half a
  // period), for e >= 1 the only one.
  double days_from_perihelion = 0.0;
  double semimajor_axis = 0.0;       // e < 1, AU
  double mean_motion = 0.0;          // e < 1, degrees per day, for the packed layout
  double perihelion_distance = 0.0;  // e >= 1, AU
  // Resolution of the source's perihelion time (days): a days field written
  // more coarsely than this gets a warning.
  double source_time_step = 0.0;
};

struct ElsLine {
  std::string text;                   // the line without its line end
  std::vector<std::string> warnings;  // what the line could not hold
};

// Edits the orbit into a line that mpeph reads back with its own format
// texts: the packed layout when packed_field is set, the named layout
// otherwise.  Each F field gets its layout's decimals, or fewer where the
// value needs more columns (then the explicit point tells mpeph where the
// decimals start).  The mean anomaly is formed from days_from_perihelion and
// the mean motion that mpeph will use (read from the line, or formed from
// its semimajor axis in the named layout), so that mpeph finds the same
// perihelion passage.
// Fails (FieldError naming the ELS.IN field) for a value that does not fit
// its columns or that mpeph would reject: e >= 3, a >= 100 AU, q >= 100 AU, an
// eccentricity that rounds across 1.
std::variant<ElsLine, FieldError> write_els_line(const ElsOrbit& orbit);

// The format texts with which mpeph reads the two layouts.
inline constexpr const char* kPackedLayoutFormat =
    " (A5,F5.2,3F10.6,F9.6,F10.8,F11.9,F10.7,2X,F4.1,2X,2I2,     F2.0)";
inline constexpr const char* kNamedLayoutFormat =
    " (A9,1X,F5.2,1X,2I2,F2.0,2F8.2,F7.2,F6.2,F8.4,F7.4)";

}  // namespace mpeph::els
