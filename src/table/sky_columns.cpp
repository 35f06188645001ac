#include "table/sky_columns.h"

#include <array>
#include <charconv>
#include <cmath>

#include "table/table.h"

namespace mpeph::table {
namespace {

constexpr double kMinutesPerDay = 1440.0;

// The columns: width and decimals of each field, in the order of SkyField
// (the time: its width, the five characters of HH:MM right-aligned).
struct Column {
  int width;
  int decimals;
};
constexpr std::array<Column, 9> kColumns{{
    {6, 0},  // time
    {7, 1},  // altitude
    {7, 1},  // azimuth
    {7, 2},  // hour angle
    {7, 2},  // air mass
    {7, 1},  // the Sun's altitude
    {7, 1},  // the Moon's altitude
    {7, 1},  // the Moon's distance
    {6, 2},  // the Moon's illuminated fraction
}};

Column column_of(SkyField field) { return kColumns[static_cast<std::size_t>(field)]; }

// x rounded to its decimals, right-aligned in its width.
void append_fixed(std::string& line, double x, Column column) {
  const std::string digits = fixed_text(x, column.decimals);
  const auto size = static_cast<int>(digits.size());
  if (size < column.width) line.append(static_cast<std::size_t>(column.width - size), ' ');
  line += digits;
}

void append_blank(std::string& line, Column column) {
  line.append(static_cast<std::size_t>(column.width), ' ');
}

}  // namespace

std::string fixed_text(double x, int decimals) {
  const double scale = std::pow(10.0, decimals);
  double rounded = std::round(x * scale) / scale;
  if (rounded == 0.0) rounded = 0.0;
  std::array<char, 48> digits{};
  const auto result = std::to_chars(digits.data(), digits.data() + digits.size(), rounded,
                                    std::chars_format::fixed, decimals);
  return std::string(digits.data(), result.ptr);
}

const std::string_view kSkyHeader = "  Time    Alt     Az     HA  Airm.    Sun   Moon M.dist M.ill";

std::string clock_time(double jd) {
  const double from_midnight = jd + 0.5 - std::floor(jd + 0.5);
  auto minutes = static_cast<long>(std::round(from_midnight * kMinutesPerDay));
  minutes %= static_cast<long>(kMinutesPerDay);
  const std::array<char, 5> text{
      static_cast<char>('0' + minutes / 600), static_cast<char>('0' + minutes / 60 % 10), ':',
      static_cast<char>('0' + minutes % 60 / 10), static_cast<char>('0' + minutes % 10)};
  return std::string(text.data(), text.size());
}

SkySpan sky_span(SkyField field) {
  std::size_t first = kPrintColumns + 1;
  for (std::size_t k = 0; k < static_cast<std::size_t>(field); ++k) {
    first += static_cast<std::size_t>(kColumns[k].width);
  }
  const auto width = static_cast<std::size_t>(column_of(field).width);
  // The time's field holds a blank before HH:MM.
  if (field == SkyField::time) return SkySpan{first + width - 5, first + width - 1};
  return SkySpan{first, first + width - 1};
}

std::string sky_columns_text(const SkyValues& sky) {
  std::string line(static_cast<std::size_t>(column_of(SkyField::time).width - 5), ' ');
  line += clock_time(sky.jd);
  append_fixed(line, sky.altitude_deg, column_of(SkyField::altitude));
  // An azimuth that rounds to 360.0 is north: 0.0.
  const double azimuth = std::round(sky.azimuth_deg * 10.0) >= 3600.0 ? 0.0 : sky.azimuth_deg;
  append_fixed(line, azimuth, column_of(SkyField::azimuth));
  append_fixed(line, sky.hour_angle_hours, column_of(SkyField::hour_angle));
  if (sky.airmass) {
    append_fixed(line, *sky.airmass, column_of(SkyField::airmass));
  } else {
    append_blank(line, column_of(SkyField::airmass));
  }
  append_fixed(line, sky.sun_altitude_deg, column_of(SkyField::sun));
  append_fixed(line, sky.moon_altitude_deg, column_of(SkyField::moon));
  append_fixed(line, sky.moon_distance_deg, column_of(SkyField::moon_distance));
  append_fixed(line, sky.moon_illuminated, column_of(SkyField::moon_illuminated));
  return line;
}

}  // namespace mpeph::table
