/*
 * Parses a site strictly, giving no value instead of a partial result. The text is split at
 * commas, each field must pass the decimal reader whole, and the ranges are tested only once every
 * field has been read.
 */
#include "astro/site_text.h"

#include <array>
#include <charconv>
#include <cmath>
#include <system_error>

namespace mpeph::astro {

namespace {

constexpr double kMaxLatitude = 90.0;
constexpr double kMinLongitude = -180.0;
constexpr double kMaxLongitude = 360.0;
constexpr double kMinHeight = -1000.0;    // metres: the shores of the Dead Sea, and below
constexpr double kMaxHeight = 100'000.0;  // metres: the edge of space

bool is_digit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

std::optional<double> plain_decimal(std::string_view text, bool signed_allowed) {
  std::string_view body = text;
  if (signed_allowed && !body.empty() && (body[0] == '-' || body[0] == '+')) body.remove_prefix(1);
  bool any_digit = false;
  bool point = false;
  for (const char c : body) {
    if (is_digit(c)) {
      any_digit = true;
    } else if (c == '.' && !point) {
      point = true;
    } else {
      return std::nullopt;
    }
  }
  // Rejects an empty body, a lone sign and a lone point, which the loop lets through.
  if (!any_digit) return std::nullopt;
  double value = 0.0;
  // The sign is already stripped because from_chars refuses a leading plus; a minus is put back on
  // return.
  const auto [end, ec] =
      std::from_chars(body.data(), body.data() + body.size(), value, std::chars_format::fixed);
  if (ec != std::errc() || end != body.data() + body.size() || !std::isfinite(value)) {
    return std::nullopt;
  }
  return !text.empty() && text[0] == '-' ? -value : value;
}

std::optional<Site> parse_site(std::string_view text) {
  // The zeros stand in for an omitted height: "10,20" leaves the third part at 0.0, while a
  // malformed field overwrites its zero with no value.
  std::array<std::optional<double>, 3> parts{0.0, 0.0, 0.0};
  std::size_t count = 0;
  while (count < parts.size()) {
    const std::size_t comma = text.find(',');
    parts[count++] = plain_decimal(text.substr(0, comma), true);
    if (comma == std::string_view::npos) break;
    text.remove_prefix(comma + 1);
    // A comma after the third part fails even with nothing behind it, as in "1,2,3,".
    if (count == parts.size()) return std::nullopt;  // a fourth part
  }
  if (count < 2 || !parts[0] || !parts[1] || !parts[2]) return std::nullopt;
  const Site site{*parts[0], *parts[1], *parts[2]};
  if (std::fabs(site.latitude_deg) > kMaxLatitude) return std::nullopt;
  if (site.longitude_deg < kMinLongitude || site.longitude_deg > kMaxLongitude) {
    return std::nullopt;
  }
  if (site.height_m < kMinHeight || site.height_m > kMaxHeight) return std::nullopt;
  return site;
}

}  // namespace mpeph::astro
