// The MPC one-line element formats (minor planets as in MPCORB.DAT, comets
// as in CometEls.txt), referred to the ecliptic and equinox of J2000.0.
#pragma once

#include <string>
#include <string_view>
#include <variant>

#include "catalogue/designation.h"
#include "time/calendar.h"

namespace mpeph::catalogue {

// The elements of one published line.
struct SourceOrbit {
  enum class Format { minor_planet, comet };
  Format format = Format::minor_planet;
  Designation designation;
  double abs_magnitude = 0.0;     // H (comets: the total magnitude M1 of the comet law)
  double slope = 0.0;             // G (comets: the slope n of the comet law)
  bool slope_given = false;       // false when the G field is blank (minor planets)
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

// The fields of a published line that messages name, each in the columns of
// the line's own format.
enum class SourceField {
  designation,
  abs_magnitude,
  slope,
  epoch,
  mean_anomaly,  // minor planets
  arg_perihelion,
  node,
  inclination,
  eccentricity,
  mean_motion,          // minor planets
  semimajor_axis,       // minor planets
  perihelion_time,      // comets
  perihelion_distance,  // comets
};

// The first and the last column (from 1) of the field in the format's own
// layout: a comet's perihelion time is its year, month and day (15-29).
struct ColumnSpan {
  std::size_t first = 0;
  std::size_t last = 0;
};
ColumnSpan field_columns(SourceOrbit::Format format, SourceField field);

// The field's name with its columns in the format's own layout, as
// "eccentricity (columns 42-49)" for a comet line.
std::string field_name(SourceOrbit::Format format, SourceField field);

// The error of a field that the line holds but the conversion cannot use:
// the field named in the line's own columns, and the reason after the text
// seen there ("3.356636": mpeph accepts e < 3 only).
FieldError source_field_error(std::string_view line, SourceOrbit::Format format, SourceField field,
                              const std::string& reason);

// The mean daily motion (degrees per day) of a semimajor axis a (AU) by
// Kepler's third law with the Gaussian constant.
double kepler_mean_motion(double a);

// The perihelion terms of a published orbit: the perihelion distance q (AU)
// and a perihelion passage T (TT).  A comet's are its own; a minor planet's
// come from a, e and M at the epoch, its motion being Kepler's of a (the
// printed n agrees with it to its digits), T the passage nearest the epoch.
struct PerihelionTerms {
  double q = 0.0;
  double perihelion_jd = 0.0;
};
PerihelionTerms perihelion_terms(const SourceOrbit& source);

// The instant the elements are given for: their epoch, or for a comet line
// without one, its perihelion passage.
double orbit_epoch(const SourceOrbit& source);

// Whether the line is in the comet format: the four digits of the perihelion
// year in columns 15-18, where a minor-planet line has its G field.
bool is_comet_line(std::string_view line);

// Reads one line in either format; a comet line is told by the four digits of
// the perihelion year in columns 15-18 (a minor-planet line has its G field
// there).  Tests every field it reads: numbers, dates, 0 <= angle < 360,
// 0 <= i <= 180, e >= 0 (below 1 for the minor-planet format), n, a, q > 0,
// finite numbers, n agreeing with a, and the magnitude law: G below 2.0 for
// a minor planet, a comet's slope n of 2.0 or more.  A line that ends before the last column
// of a field it needs fails with that field.
std::variant<SourceOrbit, FieldError> parse_mpc_line(std::string_view line);

}  // namespace mpeph::catalogue
