// Writing an ELS.IN element line (ecliptic and equinox 1950.0) in mpeph's
// packed or named layout.
#pragma once

#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "astro/orbit_rotation.h"
#include "catalogue/mpc_line.h"
#include "time/calendar.h"

namespace mpeph::els {

// The names of the catalogue reader that the converter's interface carries.
using astro::OrbitAngles;
using catalogue::FieldError;
using catalogue::SourceField;
using catalogue::SourceOrbit;

// The elements of an ELS.IN line, before they are edited into columns.
struct ElsOrbit {
  bool named = false;          // the named layout instead of the packed one
  std::string label;           // packed: the five-character field; named: nine characters
  double abs_magnitude = 0.0;  // H (a comet: M1)
  double slope = 0.0;          // G, or a comet's slope n (packed layout only)
  OrbitAngles angles;          // ecliptic and equinox 1950.0, degrees
  double eccentricity = 0.0;
  // e < 1: the semimajor axis and the source's mean anomaly at the instant t0
  // (any instant; the converter takes the source epoch).
  double semimajor_axis = 0.0;  // AU
  double mean_anomaly = 0.0;    // degrees, at t0
  double t0 = 0.0;              // Julian Date
  // The perihelion distance and the time of perihelion passage: for e >= 1,
  // for a comet, and for an ellipse of a >= 100 AU.
  double perihelion_distance = 0.0;  // AU
  double perihelion_jd = 0.0;
  // The catalogue gives the orbit by q and T (a comet): an ellipse is written
  // in the perihelion form where the packed layout holds its q (below 10 AU),
  // so that T is carried exactly; otherwise, and in the named layout, by a
  // and M unless a is 100 AU or more.
  bool comet = false;
  // The epoch of the line; when unset, the day of 1900-1999 nearest to a
  // perihelion passage, so that the line carries few days from perihelion.
  std::optional<time::CalendarDate> epoch;
};

// A value that the line cannot hold: the source field it comes from, and why.
struct WriteError {
  SourceField field = SourceField::designation;
  std::string reason;
};

struct ElsLine {
  std::string text;                   // the line without its line end
  time::CalendarDate epoch;           // the epoch written
  bool epoch_moved = false;           // the epoch is not t0: marked in column 81
  std::vector<std::string> warnings;  // what the layout could not hold
};

// Edits the orbit into a line that mpeph reads with its own format texts.
// Every F field carries as many decimals as its columns hold (a field with
// its own point may use the whole width), except the packed semimajor axis,
// whose point must stand in column 73.  For an ellipse the written perihelion
// passage is chosen with the mean motion that mpeph's two-body motion takes
// from the written a and e, so that mpeph's mean anomaly at t0 is the
// source's; the mean anomaly field is then formed with the mean motion that
// mpeph divides it by (the n field in the packed layout, the one of the
// axis in the named layout).  For e >= 1, and for an ellipse in the
// perihelion form (the axis field holding -q), the mean-anomaly field holds
// the days from the source's perihelion passage to the epoch.
// Fails (WriteError naming the source field and the ELS.IN field) for a value
// that does not fit its columns or that mpeph would reject: e >= 3, q >= 100
// AU, an ellipse of a >= 100 AU whose q the layout cannot hold (10 AU in the
// packed layout, 100 AU in the named one), an eccentricity that rounds
// across 1.
std::variant<ElsLine, WriteError> write_els_line(const ElsOrbit& orbit);

// A value as the messages show it: up to ten significant digits.
std::string number_text(double v);

}  // namespace mpeph::els
