#include "table/sky_columns.h"

#include <array>
#include <charconv>
#include <cmath>

namespace mpeph::table {
namespace {

constexpr double kMinutesPerDay = 1440.0;

// The columns: width and decimals of each value after the time.
struct Column {
  int width;
  int decimals;
};
constexpr Column kAngle{7, 1};
constexpr Column kHours{7, 2};
constexpr Column kAirmass{7, 2};
constexpr Column kFraction{6, 2};
constexpr int kTimeWidth = 6;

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

std::string sky_columns_text(const SkyValues& sky) {
  std::string line(static_cast<std::size_t>(kTimeWidth - 5), ' ');
  line += clock_time(sky.jd);
  append_fixed(line, sky.altitude_deg, kAngle);
  // An azimuth that rounds to 360.0 is north: 0.0.
  const double azimuth = std::round(sky.azimuth_deg * 10.0) >= 3600.0 ? 0.0 : sky.azimuth_deg;
  append_fixed(line, azimuth, kAngle);
  append_fixed(line, sky.hour_angle_hours, kHours);
  if (sky.airmass) {
    append_fixed(line, *sky.airmass, kAirmass);
  } else {
    append_blank(line, kAirmass);
  }
  append_fixed(line, sky.sun_altitude_deg, kAngle);
  append_fixed(line, sky.moon_altitude_deg, kAngle);
  append_fixed(line, sky.moon_distance_deg, kAngle);
  append_fixed(line, sky.moon_illuminated, kFraction);
  return line;
}

}  // namespace mpeph::table
