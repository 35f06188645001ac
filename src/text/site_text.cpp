/*
 * Converts an observer's site to and from text of the form latitude,longitude,height. parse_site
 * splits at the commas, reads each part with plain_decimal and then checks the ranges; site_text
 * writes the same order with rounded, shortened numbers, always including the height.
 */
#include "text/site_text.h"

#include <array>
#include <charconv>
#include <cmath>

#include "text/number_text.h"

namespace mpeph::text {

namespace {

constexpr double kMaxLatitude = 90.0;
constexpr double kMinLongitude = -180.0;
// The range admits both habits of counting: -10 and 350 are each accepted and kept as typed.
constexpr double kMaxLongitude = 360.0;
constexpr double kMinHeight = -1000.0;    // metres: the shores of the Dead Sea, and below
constexpr double kMaxHeight = 100'000.0;  // metres: the edge of space

// A plain decimal of at most `decimals` decimals, its trailing zeros (and
// point) left out; never "-0".
std::string decimal_text(double value, int decimals) {
  std::array<char, 48> buffer{};
  const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value,
                                    std::chars_format::fixed, decimals);
  std::string text(buffer.data(), result.ptr);
  // 52.5 with seven decimals is "52.5000000" and becomes "52.5"; "40.00" becomes "40". Without a
  // point the zeros belong to the whole number and must stay.
  if (text.find('.') != std::string::npos) {
    while (text.back() == '0') text.pop_back();
    if (text.back() == '.') text.pop_back();
  }
  if (text == "-0") text = "0";
  return text;
}

constexpr int kAngleDecimals = 7;
constexpr int kHeightDecimals = 2;

}  // namespace

std::string site_text(const astro::Site& site) {
  return decimal_text(site.latitude_deg, kAngleDecimals) + "," +
         decimal_text(site.longitude_deg, kAngleDecimals) + "," +
         decimal_text(site.height_m, kHeightDecimals);
}

std::optional<astro::Site> parse_site(std::string_view text) {
  // The third part starts at zero, so "52.5,13.4" has height 0, while "52.5,13.4," is refused
  // because its empty third part overwrites that default.
  std::array<std::optional<double>, 3> parts{0.0, 0.0, 0.0};
  std::size_t count = 0;
  while (count < parts.size()) {
    const std::size_t comma = text.find(',');
    parts[count++] = plain_decimal(text.substr(0, comma), true);
    if (comma == std::string_view::npos) break;
    text.remove_prefix(comma + 1);
    if (count == parts.size()) return std::nullopt;  // a fourth part
  }
  if (count < 2 || !parts[0] || !parts[1] || !parts[2]) return std::nullopt;
  const astro::Site site{*parts[0], *parts[1], *parts[2]};
  if (std::fabs(site.latitude_deg) > kMaxLatitude) return std::nullopt;
  if (site.longitude_deg < kMinLongitude || site.longitude_deg > kMaxLongitude) {
    return std::nullopt;
  }
  if (site.height_m < kMinHeight || site.height_m > kMaxHeight) return std::nullopt;
  return site;
}

}  // namespace mpeph::text
