#include "driver/dialogue.h"

#include <array>
#include <cstdint>
#include <string>

#include "fields/format.h"
#include "time/calendar.h"

namespace mpeph::driver {

namespace {

using fields::InItem;
using fields::OutItem;

constexpr std::string_view kDatePrompt = "Enter initial and final dates (return for default)";
constexpr std::string_view kDateTemplate = "YYYY MM DD.DDDDD";
constexpr std::string_view kStepPrompt = "Enter step (return for default = 10.0 days)";
constexpr std::string_view kStepTemplate = "XX.XXXXX";

constexpr std::int32_t kLastDefaultYear = 0;  // a year of this or less selects the defaults
constexpr std::int32_t kFirstDefaultYearAbove = 3000;  // and so does this or more
constexpr std::size_t kValueTextLength = 8;
constexpr char kPoint = '.';

// The answers as the console delivers them: a date's year, month and the
// three cells of its day; the three cells of a step; the day or step
// rebuilt from its cells.
constexpr fields::FormatLiteral kDateAnswerFormat{" (I4,I3,1X,A2,A1,A5)\r"};
constexpr fields::FormatLiteral kValueCellsFormat{" (A2,A1,A5)\r"};
constexpr fields::FormatLiteral kValueFormat{" (F8.5)\r"};

// The three character cells of a day or step answer.
struct ValueCells {
  std::string digits = std::string(2, ' ');
  std::string point = ".";
  std::string fraction = std::string(5, ' ');
};

// Rebuilds the 8-character text of the cells, its point always in column 3,
// and reads it back as one number.
std::optional<double> value_of(ValueCells cells) {
  cells.point[0] = kPoint;  // whatever stands in the point column is taken as the point
  std::array<char, kValueTextLength> text{};
  const std::array<OutItem, 3> out = {OutItem::of(cells.digits), OutItem::of(cells.point),
                                      OutItem::of(cells.fraction)};
  if (!fields::write_internal(text, fields::format_of<kValueCellsFormat>(), out).ok())
    return std::nullopt;
  double value = 0.0;
  const std::array<InItem, 1> in = {InItem::of(value)};
  if (!fields::read_internal(std::string_view(text.data(), text.size()),
                             fields::format_of<kValueFormat>(), in)
           .ok()) {
    return std::nullopt;
  }
  return value;
}

enum class DateAnswer { date, defaults, rejected };

struct DateReply {
  DateAnswer kind = DateAnswer::rejected;
  double jd = 0.0;
};

DateReply read_date(units::Console& console) {
  std::int32_t year = 0;
  std::int32_t month = 0;
  ValueCells cells;
  const std::array<InItem, 5> items = {InItem::of(year), InItem::of(month),
                                       InItem::of(cells.digits), InItem::of(cells.point),
                                       InItem::of(cells.fraction)};
  if (!fields::read_fields(console, fields::format_of<kDateAnswerFormat>(), items).ok()) return {};
  if (year <= kLastDefaultYear || year >= kFirstDefaultYearAbove) return {DateAnswer::defaults};
  if (month < 1 || month > time::kMonthsPerYear) return {};
  const std::optional<double> day = value_of(cells);
  if (!day || *day < time::kFirstDay || !(*day < time::kDayLimit)) return {};
  return {DateAnswer::date, time::calendar_to_jd(year, month, *day)};
}

std::optional<double> read_step(units::Console& console) {
  ValueCells cells;
  const std::array<InItem, 3> items = {InItem::of(cells.digits), InItem::of(cells.point),
                                       InItem::of(cells.fraction)};
  if (!fields::read_fields(console, fields::format_of<kValueCellsFormat>(), items).ok())
    return std::nullopt;
  const std::optional<double> step = value_of(cells);
  if (!step) return std::nullopt;
  return *step > 0.0 ? *step : kDefaultStepDays;
}

}  // namespace

std::optional<TableSpan> ask_dates_and_step(units::Console& console) {
  console.write_text(kDatePrompt);
  console.write_text(kDateTemplate);
  TableSpan span{kDefaultStartJd, kDefaultEndJd, kDefaultStepDays};
  const DateReply initial = read_date(console);
  if (initial.kind == DateAnswer::rejected) return std::nullopt;
  if (initial.kind == DateAnswer::date) {
    const DateReply final_date = read_date(console);
    if (final_date.kind == DateAnswer::rejected) return std::nullopt;
    if (final_date.kind == DateAnswer::date) {
      if (initial.jd > final_date.jd) return std::nullopt;
      span.start_jd = initial.jd;
      span.end_jd = final_date.jd;
    }
  }
  console.write_text("");
  console.write_text(kStepPrompt);
  console.write_text(kStepTemplate);
  const std::optional<double> step = read_step(console);
  if (!step) return std::nullopt;
  span.step_days = *step;
  return span;
}

}  // namespace mpeph::driver
