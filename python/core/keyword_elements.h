// Elements given value by value, as an observer copies them from a circular
// or from JPL's small-body database, made into the line the program reads:
// a line of the MPC's catalogue formats (MPCORB.DAT for a minor planet's
// a, e and M at an epoch, CometEls.txt for a comet's q, e and T), every
// field edited by the field engine with as many decimals as its columns
// hold.  The set is then read from that line as `mpeph --elements FILE`
// reads a catalogue's object, so the table from keywords is the table of
// that line, byte for byte.
//
// Angles of 1950.0, as the circulars of the 1980s give them, make the
// program's own ELS.IN line instead, which the classic run reads as it is.
//
// Frame and units: the angles (argument of perihelion, node, inclination;
// the mean anomaly) in degrees, referred to the ecliptic and equinox of
// J2000.0 as today's catalogues give them; distances in AU; the epoch and
// the perihelion passage as dates or Julian Dates in TT.  The lines hold
// what their columns hold: a minor planet's angles to 1e-5 degree or finer,
// e to 1e-7 or finer, a to 1e-7 AU or finer, its epoch at 0h of a day; a
// comet's T to 1e-4 day or finer, q to 1e-6 AU, e to 1e-6, angles to 1e-4
// degree, M1 to 0.1 magnitude.
#pragma once

#include <optional>
#include <string>
#include <variant>

#include "run_options.h"

namespace mpeph::python {

struct KeywordOrbit {
  std::string designation;      // as written: "(433) Eros", "2004 MN4", "C/1995 O1 (Hale-Bopp)"
  bool comet = false;           // q and T (the comet format) instead of a and M
  bool b1950 = false;           // angles of 1950.0: an ELS.IN line instead
  double abs_magnitude = 0.0;   // H, or a comet's total magnitude M1
  std::optional<double> slope;  // G (none: the MPC's 0.15), or the comet law's n
  std::optional<DateArgument> epoch;  // a minor planet's, at 0h; a comet's may be absent
  double arg_perihelion = 0.0;        // degrees, ecliptic and equinox J2000.0
  double node = 0.0;
  double inclination = 0.0;
  double eccentricity = 0.0;
  double mean_anomaly = 0.0;           // minor planets: M at the epoch, degrees
  double semimajor_axis = 0.0;         // minor planets: a, AU
  DateArgument perihelion_time = 0.0;  // comets: T
  double perihelion_distance = 0.0;    // comets: q, AU
};

// The line of the orbit: its catalogue line, or for angles of 1950.0 its
// ELS.IN line in the packed layout (written with the layout's own format
// through the field engine: the fields an older circular gives, the mean
// motion Kepler's of the written a, a comet in the perihelion forms with
// the days from T to the epoch, the epoch a day of 1900-1999); or the words that name the value it
// cannot take (the keyword, the value and why: "e=1.2: must lie in 0 to 1
// (not included) ...") and status 1, as for a line the program refuses.
std::variant<std::string, RequestError> element_line_of(const KeywordOrbit& orbit);

}  // namespace mpeph::python
