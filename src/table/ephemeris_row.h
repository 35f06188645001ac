// The values of one table row, prepared for printing: what the row printer
// (table.h) edits into the printed line.
#pragma once

#include <cstdint>

namespace mpeph::table {

// How finely the minutes of right ascension are shown: to 0.01, to 0.1, or
// whole (near the poles, print_preparation.h).
enum class RaPrecision : std::int8_t { hundredths, tenths, whole_minutes };

struct EphemerisRow {
  std::int32_t year = 0;
  std::int32_t month = 0;
  double day = 0.0;          // after a move into the next month: between 0.995 and 1
  double ra_hours = 0.0;     // whole hours, 0..23
  double ra_minutes = 0.0;   // minutes of time, with the precision addition
  double dec_degrees = 0.0;  // whole degrees with the declination's sign (minus zero kept)
  double dec_minutes = 0.0;  // minutes of arc with the declination's sign
  double delta = 0.0;        // AU
  double r = 0.0;            // AU
  double elongation = 0.0;   // degrees
  double phase_angle = 0.0;  // degrees
  double magnitude = 0.0;    // V
  RaPrecision ra_precision = RaPrecision::hundredths;
};

}  // namespace mpeph::table
