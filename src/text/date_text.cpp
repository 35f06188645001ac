/*
 * Turns a typed date into a Julian Date and answers with an empty optional when a step refuses the
 * text. parse_date cuts the text at fixed positions, checks the day against the calendar and
 * leaves what follows the tenth character to day_fraction. The fraction is added to the day before
 * the conversion, so both go through the calendar together.
 */
#include "text/date_text.h"

#include <cstdint>
#include <string>

#include "text/number_text.h"
#include "time/calendar.h"
#include "time/delta_t.h"

namespace mpeph::text {

namespace {

bool day_exists(std::int32_t year, std::int32_t month, std::int32_t day) {
  if (month < 1 || month > time::kMonthsPerYear || day < 1) return false;
  // The month must be known to be in range before its length is asked for.
  if (day > time::days_in_month(year, month)) return false;
  // The days that the change of calendar left out are no dates.
  return !time::dropped_at_reform(year, month, static_cast<double>(day));
}

}  // namespace

std::optional<double> day_fraction(std::string_view rest) {
  if (rest.empty()) return 0.0;
  if (rest[0] == '.') {
    if (rest.size() < 2) return std::nullopt;
    for (const char c : rest.substr(1)) {
      if (!is_digit(c)) return std::nullopt;
    }
    std::string fraction(1, '0');
    fraction.append(rest);
    return plain_decimal(fraction, false);
  }
  // The length test comes first in effect: it guarantees that rest[3], and rest[6] in the longer
  // form, exist.
  if (rest[0] != 'T' || (rest.size() != 6 && rest.size() != 9) || rest[3] != ':') {
    return std::nullopt;
  }
  const auto hours = digits_value(rest.substr(1, 2));
  const auto minutes = digits_value(rest.substr(4, 2));
  std::optional<std::int32_t> seconds = 0;
  if (rest.size() == 9) seconds = rest[6] == ':' ? digits_value(rest.substr(7, 2)) : std::nullopt;
  if (!hours || !minutes || !seconds || *hours > 23 || *minutes > 59 || *seconds > 59) {
    return std::nullopt;
  }
  // "T06:30" gives (6 * 60 + 30) * 60 = 23400 seconds, about 0.27083 of a day.
  return static_cast<double>((*hours * 60 + *minutes) * 60 + *seconds) / time::kSecondsPerDay;
}

std::optional<double> parse_date(std::string_view text) {
  if (text.size() < 10 || text[4] != '-' || text[7] != '-') return std::nullopt;
  const auto year = digits_value(text.substr(0, 4));
  const auto month = digits_value(text.substr(5, 2));
  const auto day = digits_value(text.substr(8, 2));
  if (!year || !month || !day || !day_exists(*year, *month, *day)) return std::nullopt;
  const std::optional<double> fraction = day_fraction(text.substr(10));
  // A long run of nines can round to exactly 1.0, which would carry the date into the next day.
  if (!fraction || !(*fraction < 1.0)) return std::nullopt;
  return time::calendar_to_jd(*year, *month, static_cast<double>(*day) + *fraction);
}

}  // namespace mpeph::text
