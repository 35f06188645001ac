// The values of a row made ready for the printer: right ascension and
// declination split into their whole parts and minutes, with the carries of
// minutes that would print as 60 and the precision that right ascension is
// shown with near the poles, and the move of a day that would print past its
// month's end.  The limits of the carries come from the fields that print
// them (row_format.h): the F editor rounds half up on the printed digits, so
// the row's values are carried beforehand, exactly as the printed table has
// always shown them.
#pragma once

#include "table/ephemeris_row.h"

namespace mpeph::table {

struct SexagesimalParts {
  double whole =
      0.0;  // x truncated toward zero through a 32-bit integer (plain zero for -1 < x < 0)
  double remainder = 0.0;  // (x - whole) * 60, with the sign of x
};

// Splits x (hours or degrees) into its whole part and its minutes.
// A whole part outside the 32-bit range throws the arithmetic report
// (an invalid operation).
SexagesimalParts sexagesimal_split(double x);

// Sets the row's right ascension (hours, minutes, precision) and declination
// (signed degrees and minutes) from hours and degrees: minutes that would
// print as 60 go into the next hour or degree, right ascension is shown in
// tenths of a minute from 70 degrees of declination and in whole minutes
// from 85 (its minutes then hold the half of the last shown digit, so that
// the editor's rounding to two decimals rounds to that digit), and the sign
// of the declination goes on both parts (a declination between -1 and 0
// degrees keeps it as a minus zero).
void set_place_fields(double ra_hours, double dec_degrees, EphemerisRow& row);

// Moves a day of the row that would print as the day after its month's last
// day into the next month (at most one move).
void move_past_month_end(EphemerisRow& row);

}  // namespace mpeph::table
