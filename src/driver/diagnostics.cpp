#include "driver/diagnostics.h"

#include <cmath>

#include "ends/explain.h"
#include "fields/format.h"
#include "time/calendar.h"

namespace mpeph::driver {
namespace {

constexpr std::string_view kProgram = "mpeph: ";
constexpr int kYearWidth = 4;
constexpr int kMonthWidth = 2;
constexpr int kDayWidth = 8;
constexpr int kDayDecimals = 5;
constexpr double kDecimalScale = 1e5;
constexpr double kHalfLastDecimal = 0.5 / kDecimalScale;

// The blanks that an edit leaves before the digits become zeros.
void zero_fill(std::string& text, std::size_t from) {
  for (std::size_t i = from; i < text.size() && text[i] == ' '; ++i) text[i] = '0';
}

}  // namespace

void ErrorLines::line(std::string_view words) const {
  if (sink_ == nullptr) return;
  std::string text(kProgram);
  text += ends::printable(words);
  text.push_back('\n');
  sink_->write(text.data(), text.size());
}

std::string date_words(std::int32_t year, std::int32_t month, double day) {
  std::string text;
  fields::edit_integer(text, year, kYearWidth);
  text.push_back(' ');
  const std::size_t month_at = text.size();
  fields::edit_integer(text, month, kMonthWidth);
  zero_fill(text, month_at);
  text.push_back(' ');
  const std::size_t day_at = text.size();
  fields::edit_real(text, day, kDayWidth, kDayDecimals);
  zero_fill(text, day_at);
  fields::drop_empty_decimals(text);
  return text;
}

// Half a unit of the fifth decimal is added, and the day cut to five
// decimals: a date at 0 h, which the calendar may give as the day before
// plus 0.99999..., shows as the day it is.
std::string date_words(double jd) {
  const time::CalendarDate date = time::jd_to_calendar(jd + kHalfLastDecimal);
  return date_words(date.year, date.month, std::floor(date.day * kDecimalScale) / kDecimalScale);
}

}  // namespace mpeph::driver
