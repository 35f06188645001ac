// The columns of the observer's sky that follow the 75 classic columns of a
// row of a table with a site: the time of the row, the object's altitude,
// azimuth, hour angle and air mass, the Sun's and the Moon's altitude, the
// Moon's distance from the object and its illuminated fraction.  The classic
// columns keep their places; the sky columns start in column 76.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace mpeph::table {

// The sky of one row, in degrees and hours.
struct SkyValues {
  double jd = 0.0;                 // the row's date in its time scale (UT), for the time of day
  double altitude_deg = 0.0;       // observed (refracted)
  double azimuth_deg = 0.0;        // north through east
  double hour_angle_hours = 0.0;   // local apparent, -12..12
  std::optional<double> airmass;   // nothing below the horizon
  double sun_altitude_deg = 0.0;   // observed
  double moon_altitude_deg = 0.0;  // observed
  double moon_distance_deg = 0.0;  // the Moon's centre from the object
  double moon_illuminated = 0.0;   // 0..1
};

// The fields of the sky columns, in their order, and where each stands in
// a row: columns counted from 1, the first in column 77 (column 76 is a
// blank).
enum class SkyField {
  time,
  altitude,
  azimuth,
  hour_angle,
  airmass,
  sun,
  moon,
  moon_distance,
  moon_illuminated
};
struct SkySpan {
  std::size_t first = 0;
  std::size_t last = 0;
};
SkySpan sky_span(SkyField field);

// The header of the sky columns, aligned over sky_columns_text.
extern const std::string_view kSkyHeader;

// The sky columns of a row: "HH:MM" of the row's time (to the nearest
// minute), then the values, each right-aligned in its width.
std::string sky_columns_text(const SkyValues& sky);

// x rounded to `decimals` (std::to_chars); a value that rounds to zero
// without its sign.
std::string fixed_text(double x, int decimals);

// The time of day of a Julian Date as "HH:MM", rounded to the minute (24:00
// shows as 00:00).
std::string clock_time(double jd);

}  // namespace mpeph::table
