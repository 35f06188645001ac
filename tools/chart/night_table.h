// What a table of mpeph with a site carries beyond the classic columns: the
// sky's columns after column 75 of every row, and the lines after the rows
// of a night's table (mpeph --night).
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "astro/observer.h"

namespace mpeph::chart {

// The sky of a row (table/sky_columns.h): its time to the minute and the
// values, degrees and hours.
struct SkyRow {
  double jd = 0.0;  // the row's time, UT: its date's day and the time column
  double altitude = 0.0;
  double azimuth = 0.0;
  double hour_angle = 0.0;
  std::optional<double> airmass;  // blank below the horizon
  double sun_altitude = 0.0;
  double moon_altitude = 0.0;
  double moon_distance = 0.0;
  double moon_illuminated = 0.0;
};

// A span of the night, Julian Dates (UT).
struct TimeSpan {
  double start = 0.0;
  double end = 0.0;
};

// The lines after a night's rows, and what the picture takes from them.
struct NightLines {
  std::vector<std::string> lines;     // as written, without their ends
  std::string date;                   // "2024-10-12"
  astro::Site site;                   // the site the first line names
  std::optional<int> sunset_minutes;  // of the second line, minutes of the day
  std::optional<int> sunrise_minutes;
  double min_altitude = 30.0;  // of the last line
  double twilight = -12.0;     // the Sun's altitude of the dark sky
  // The hours and minutes of the usable spans of the last line, minutes
  // of the day; placed on the rows' time axis by place_minutes.
  std::vector<std::pair<int, int>> usable_minutes;
};

// Whether `after` (the header's text after its 75 columns) is the header of
// the sky's columns.
bool is_sky_header(std::string_view after);

// Reads the sky's columns of a row (its text after column 75); the row's
// date, to 0.01 day, tells the day of the time column.  An empty message
// means success.
std::string read_sky_columns(std::string_view after, double row_jd, SkyRow& out);

// Whether a line is the first of the lines after a night's rows.
bool is_night_line(std::string_view line);

// Reads the lines after a night's rows; an empty message means success.
std::string read_night_lines(const std::vector<std::string>& lines, NightLines& out);

// The Julian Date of a time of day (minutes) nearest to `near`.
double place_minutes(int minutes, double near);

}  // namespace mpeph::chart
