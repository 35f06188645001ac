/*
 * Reads typed numbers strictly: each character is checked, and one that does not belong refuses
 * the whole text.
 */
#include "text/number_text.h"

#include <charconv>
#include <cmath>
#include <system_error>

namespace mpeph::text {

std::optional<std::int32_t> digits_value(std::string_view text) {
  if (text.empty() || text.size() > 9) return std::nullopt;
  std::int32_t value = 0;
  for (const char c : text) {
    if (!is_digit(c)) return std::nullopt;
    value = value * 10 + (c - '0');
  }
  return value;
}

std::optional<double> plain_decimal(std::string_view text, bool signed_allowed) {
  std::string_view body = text;
  // The sign is taken off here because std::from_chars accepts no leading plus; a minus is applied
  // again at the return.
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
  // Refuses an empty body, a lone sign and a lone point.
  if (!any_digit) return std::nullopt;
  double value = 0.0;
  const auto [end, ec] =
      std::from_chars(body.data(), body.data() + body.size(), value, std::chars_format::fixed);
  if (ec != std::errc() || end != body.data() + body.size() || !std::isfinite(value)) {
    return std::nullopt;
  }
  // Looks at the original text, since body has lost its sign; "-0" therefore gives a negative
  // zero.
  return !text.empty() && text[0] == '-' ? -value : value;
}

}  // namespace mpeph::text
