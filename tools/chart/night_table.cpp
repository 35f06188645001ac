/*
 * Reads the text that a table with a site adds to the classic columns: the sky fields at the end
 * of a row, and the lines after a night's rows. Small parsers cut out pieces by column or by
 * marker words and give an empty optional or false when the text does not fit; the two read
 * functions turn that into a message, and an empty message means success. After a message the
 * output may be partly filled, so the caller should not use it. place_minutes gives a bare time of
 * day its date, for the rows here and for the picture.
 */
#include "chart/night_table.h"

#include <cmath>

#include "table/sky_columns.h"
#include "table/table.h"
#include "text/number_text.h"

namespace mpeph::chart {
namespace {

using table::SkyField;

constexpr double kMinutesPerDay = 1440.0;
constexpr std::string_view kNightStart = "Night of ";
constexpr std::string_view kUsableStart = "Above ";

// Removes spaces, not tabs; the result points into the caller's text, and a text of spaces alone
// becomes empty.
std::string_view trimmed(std::string_view s) {
  while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
  while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
  return s;
}

// The text of a sky field in `after` (the row's text after column 75).
std::string_view field_text(std::string_view after, SkyField field) {
  const table::SkySpan span = table::sky_span(field);
  // Columns count from 1 over the whole row and a span includes its last column, so column 76 is
  // index 0 here. The text must be full width, or substr throws; read_sky_columns checks this
  // first.
  const std::size_t first = span.first - table::kPrintColumns - 1;
  return trimmed(after.substr(first, span.last - span.first + 1));
}

std::optional<double> number_of(std::string_view after, SkyField field) {
  return text::plain_decimal(field_text(after, field), true);
}

// "HH:MM" as minutes of the day.
std::optional<int> clock_minutes(std::string_view text) {
  // The length is tested first, so that text[2] exists. "21:40" gives 1300, and "24:00" is
  // refused.
  if (text.size() != 5 || text[2] != ':') return std::nullopt;
  const auto hours = text::digits_value(text.substr(0, 2));
  const auto minutes = text::digits_value(text.substr(3, 2));
  if (!hours || !minutes || *hours > 23 || *minutes > 59) return std::nullopt;
  return *hours * 60 + *minutes;
}

// A number followed by one of two hemisphere letters: "28.7606 N".
std::optional<double> hemisphere_number(std::string_view text, char positive, char negative) {
  // Three characters are the least possible: a figure, the space and the letter.
  if (text.size() < 3 || text[text.size() - 2] != ' ') return std::nullopt;
  const char letter = text.back();
  if (letter != positive && letter != negative) return std::nullopt;
  const std::optional<double> value = text::plain_decimal(text.substr(0, text.size() - 2), false);
  if (!value) return std::nullopt;
  // South and west are negative: "17.8816 W" gives -17.8816, the east-positive longitude that the
  // picture's local time needs.
  return letter == negative ? -*value : *value;
}

// The site of the first line: "Night of DATE at 28.7606 N, 17.8816 W, 2326 m; ...".
bool read_site(std::string_view line, NightLines& out) {
  const std::size_t at = line.find(" at ");
  const std::size_t end = line.find(';');
  if (at == std::string_view::npos || end == std::string_view::npos || end < at) return false;
  out.date = std::string(line.substr(kNightStart.size(), at - kNightStart.size()));
  std::string_view site = line.substr(at + 4, end - at - 4);
  const std::size_t comma1 = site.find(", ");
  // If the first comma is missing, comma1 + 2 wraps round to 1; the search is then harmless, and
  // the next test refuses the line.
  const std::size_t comma2 = site.find(", ", comma1 + 2);
  if (comma1 == std::string_view::npos || comma2 == std::string_view::npos) return false;
  const auto latitude = hemisphere_number(site.substr(0, comma1), 'N', 'S');
  const auto longitude = hemisphere_number(site.substr(comma1 + 2, comma2 - comma1 - 2), 'E', 'W');
  std::string_view height = site.substr(comma2 + 2);
  if (height.size() < 3 || height.substr(height.size() - 2) != " m") return false;
  const auto metres = text::plain_decimal(height.substr(0, height.size() - 2), true);
  if (!latitude || !longitude || !metres) return false;
  out.site = astro::Site{*latitude, *longitude, *metres};
  return true;
}

// The last line: "Above 30.0 deg with the Sun below -12.0 deg (...): 21:40 to
// 03:10 (5 h 30 min)" or "...: never".
bool read_usable(std::string_view line, NightLines& out) {
  if (line.substr(0, kUsableStart.size()) != kUsableStart) return false;
  const std::size_t deg = line.find(" deg");
  const std::size_t below = line.find("below ");
  // The search starts at "below " to find the second " deg". Without "below " this is npos too, so
  // the one test of deg2 covers both.
  const std::size_t deg2 = below == std::string_view::npos ? below : line.find(" deg", below);
  // The closing bracket is part of the marker, so the colons inside the clock times do not match.
  const std::size_t colon = line.find("): ");
  if (deg == std::string_view::npos || deg2 == std::string_view::npos ||
      colon == std::string_view::npos) {
    return false;
  }
  const auto least =
      text::plain_decimal(line.substr(kUsableStart.size(), deg - kUsableStart.size()), true);
  const auto twilight = text::plain_decimal(line.substr(below + 6, deg2 - below - 6), true);
  if (!least || !twilight) return false;
  out.min_altitude = *least;
  out.twilight = *twilight;
  std::string_view spans = line.substr(colon + 3);
  // "never" is a valid answer: usable_minutes gains no span, and the picture draws no box.
  if (spans == "never") return true;
  // The total, such as " (5 h 30 min)", is cut off from the right, which leaves the spans alone.
  const std::size_t total = spans.rfind(" (");
  if (total == std::string_view::npos) return false;
  spans = spans.substr(0, total);
  while (!spans.empty()) {
    const std::size_t comma = spans.find(", ");
    const std::string_view span = spans.substr(0, comma);
    // A span has exactly 14 characters, 5 + 4 + 5: "21:40 to 03:10" gives 1300 and 190. An end
    // smaller than its start is kept, since the span may cross midnight.
    if (span.size() != 14 || span.substr(5, 4) != " to ") return false;
    const auto from = clock_minutes(span.substr(0, 5));
    const auto to = clock_minutes(span.substr(9, 5));
    if (!from || !to) return false;
    out.usable_minutes.emplace_back(*from, *to);
    spans = comma == std::string_view::npos ? std::string_view() : spans.substr(comma + 2);
  }
  return true;
}

}  // namespace

// Spaces at the ends do not matter, but those between the headings must match exactly.
bool is_sky_header(std::string_view after) { return trimmed(after) == trimmed(table::kSkyHeader); }

double place_minutes(int minutes, double near) {
  // The midnight that begins the UT day of `near`. For 2460596.30 it is 2460595.5, and 00:10 first
  // lands at 2460595.507; that is 0.793 day too early, so a day is added and the result is
  // 2460596.507.
  const double midnight = std::floor(near + 0.5) - 0.5;
  double jd = midnight + minutes / kMinutesPerDay;
  if (jd - near > 0.5) jd -= 1.0;
  if (near - jd > 0.5) jd += 1.0;
  return jd;
}

std::string read_sky_columns(std::string_view after, double row_jd, SkyRow& out) {
  if (after.size() != table::kSkyHeader.size()) {
    return "the sky's columns after column 75 are not " + std::to_string(table::kSkyHeader.size()) +
           " columns wide";
  }
  const std::optional<int> minutes = clock_minutes(field_text(after, SkyField::time));
  if (!minutes) return "the time after column 75 is not HH:MM";
  const auto altitude = number_of(after, SkyField::altitude);
  const auto azimuth = number_of(after, SkyField::azimuth);
  const auto hour_angle = number_of(after, SkyField::hour_angle);
  const auto sun = number_of(after, SkyField::sun);
  const auto moon = number_of(after, SkyField::moon);
  const auto distance = number_of(after, SkyField::moon_distance);
  const auto lit = number_of(after, SkyField::moon_illuminated);
  const std::string_view airmass = field_text(after, SkyField::airmass);
  // A blank air mass is allowed and stays empty; the test below refuses a field that has text but
  // no number.
  out.airmass = text::plain_decimal(airmass, false);
  if (!altitude || !azimuth || !hour_angle || !sun || !moon || !distance || !lit ||
      (!airmass.empty() && !out.airmass) || std::fabs(*altitude) > 90.0 || std::fabs(*sun) > 90.0 ||
      std::fabs(*moon) > 90.0 || *lit < 0.0 || *lit > 1.0) {
    return "the sky's columns after column 75 do not hold altitudes, azimuth, hour angle, air "
           "mass and the Moon";
  }
  // The row's date is good to 0.01 day, 14.4 minutes, so it tells the day and the time column
  // tells the minute. A row at 23:58 whose date was rounded up to midnight still gets the right
  // day, because the nearest one is taken.
  out.jd = place_minutes(*minutes, row_jd);
  out.altitude = *altitude;
  out.azimuth = *azimuth;
  out.hour_angle = *hour_angle;
  out.sun_altitude = *sun;
  out.moon_altitude = *moon;
  out.moon_distance = *distance;
  out.moon_illuminated = *lit;
  return {};
}

bool is_night_line(std::string_view line) {
  return line.substr(0, kNightStart.size()) == kNightStart;
}

std::string read_night_lines(const std::vector<std::string>& lines, NightLines& out) {
  // The order matters: front() needs a line, and read_site skips the length of "Night of " without
  // looking at it.
  if (lines.empty() || !is_night_line(lines.front()) || !read_site(lines.front(), out)) {
    return "the night's first line does not name its date and site";
  }
  // "The Sun sets at 18:18 and rises at 08:01" (a polar night has neither).
  constexpr std::string_view kSets = "The Sun sets at ";
  constexpr std::string_view kRises = " and rises at ";
  // The Sun's line may be absent or worded otherwise; both times then stay empty, and that is no
  // error.
  if (lines.size() > 1 && lines[1].rfind(kSets, 0) == 0) {
    const std::string_view sun = lines[1];
    out.sunset_minutes = clock_minutes(sun.substr(kSets.size(), 5));
    if (sun.substr(kSets.size() + 5, kRises.size()) == kRises) {
      out.sunrise_minutes = clock_minutes(sun.substr(kSets.size() + 5 + kRises.size(), 5));
    }
  }
  // With one line in all, the last is also the first; it does not start with "Above ", so it is
  // refused here.
  if (!read_usable(lines.back(), out)) {
    return "the night's last line does not give the span above the least altitude";
  }
  out.lines = lines;
  return {};
}

}  // namespace mpeph::chart
