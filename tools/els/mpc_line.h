// The MPC one-line element formats (minor planets as in MPCORB.DAT, comets
// as in CometEls.txt), referred to the ecliptic and equinox of J2000.0.
#pragma once

#include <string>
#include <string_view>
#include <variant>

#include "els/designation.h"
#include "time/calendar.h"

namespace mpeph::els {

// The elements of one published line.
struct SourceOrbit {
  enum class Format { minor_planet, comet };
  Format format = Format::minor_planet;
  Designation designation;
  double abs_magnitude = 0.0;     // H (comets: the total magnitude M1)
  double slope = 0.0;             // G (comets: the slope K of the comet law)
  bool slope_given = false;       // false when the G field is blank
  double epoch_jd = 0.0;          // epoch of osculation, 0h TT
  time::CalendarDate epoch_date;  // the same epoch as a calendar date
  bool epoch_given = false;       // comets may leave it blank
  double arg_perihelion = 0.0;    // omega, degrees, ecliptic and equinox J2000.0
  double node = 0.0;              // Omega, degrees
  double inclination = 0.0;       // i, degrees
  double eccentricity = 0.0;
  // Minor planets:
  double mean_anomaly = 0.0;    // M at the epoch, degrees
  double mean_motion = 0.0;     // n, degrees per day
  double semimajor_axis = 0.0;  // a, AU
  // Comets:
  double perihelion_jd = 0.0;        // T, TT
  double perihelion_distance = 0.0;  // q, AU
};

// A field of a line that cannot be used: its name with its columns, and why.
struct FieldError {
  std::string field;
  std::string reason;
};

// The mean daily motion (degrees per day) of a semimajor axis a (AU) by
// Kepler's third law with the Gaussian constant.
double kepler_mean_motion(double a);

// Reads one line in either format; a comet line is told by the four digits of
// the perihelion year in columns 15-18 (a minor-planet line has its G field
// there).  Tests every field it reads: numbers, dates, 0 <= angle < 360,
// 0 <= i <= 180, e >= 0 (below 1 for the minor-planet format), n, a, q > 0,
// finite numbers, n agreeing with a.  A line that ends before the last column
// of a field it needs fails with that field.
std::variant<SourceOrbit, FieldError> parse_mpc_line(std::string_view line);

}  // namespace mpeph::els
