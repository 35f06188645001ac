#include "driver/table_dates.h"

#include <cmath>

#include "driver/diagnostics.h"
#include "table/print_preparation.h"
#include "table/row_format.h"
#include "table/row_layout.h"
#include "table/table.h"
#include "time/calendar.h"

namespace mpeph::driver {

namespace {

// The last year the date's four columns hold.
constexpr std::int32_t kLastPrintedYear = 9999;
// The reform's gap between October 4 (Julian) and 15 (Gregorian) is at this
// Julian Date; the times that print as October 5.00 are the half of the
// printed hundredth before it.  Rows are looked at from a little before
// that to a little after the gap (the margin covers the rounding of a
// Julian Date).
constexpr double kReformJd = 2299160.5;
constexpr double kReformMargin = 1e-6;
constexpr double kReformFrom = kReformJd - table::kDayHalfUnit - kReformMargin;
constexpr double kReformTo = kReformJd + kReformMargin;

// The date columns of a row dated jd, as the row prints them (with the
// move of a day that would print past its month's end).
std::string printed_date(double jd) {
  const time::CalendarDate date = time::jd_to_calendar(jd);
  table::EphemerisRow row;
  row.year = date.year;
  row.month = date.month;
  row.day = date.day;
  table::move_past_month_end(row);
  table::PrintRecord line{};
  table::make_print_record(row, table::RowForm::place_only, line);
  const std::size_t first = table::printed_columns(table::RowField::year).first - 1;
  const std::size_t last = table::printed_columns(table::RowField::day_fraction).last;
  return std::string(line.data() + first, last - first);
}

// The number in columns [first, last] of the printed date (counted from 1),
// or nothing when they hold anything but blanks and digits (an overflow).
std::optional<std::int32_t> printed_number(const std::string& date, table::RowField field) {
  const table::ColumnSpan at = table::printed_columns(field);
  const std::size_t first = at.first - table::printed_columns(table::RowField::year).first;
  std::int32_t value = 0;
  bool any = false;
  for (std::size_t i = first; i < first + at.width() && i < date.size(); ++i) {
    const char c = date[i];
    if (c == ' ') continue;
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + (c - '0');
    any = true;
  }
  return any ? std::optional<std::int32_t>(value) : std::nullopt;
}

// Whether the printed date names a day of the calendar.
bool is_calendar_date(const std::string& date) {
  const auto year = printed_number(date, table::RowField::year);
  const auto month = printed_number(date, table::RowField::month);
  const auto day = printed_number(date, table::RowField::day);
  if (!year || !month || !day || *year > kLastPrintedYear) return false;
  if (*month < 1 || *month > time::kMonthsPerYear || *day < 1) return false;
  if (*day > time::days_in_month(*year, *month)) return false;
  return !time::dropped_at_reform(*year, *month, static_cast<double>(*day));
}

// The row k's check: its printed date, when that is no date.
std::optional<UnprintableRow> unprintable(const TableSpan& span, std::uint64_t k, bool past_end) {
  const double jd = multiple_date(span, k);
  std::string label = printed_date(jd);
  if (is_calendar_date(label)) return std::nullopt;
  label.erase(label.find_last_not_of(' ') + 1);
  return UnprintableRow{k, jd, std::move(label), past_end};
}

}  // namespace

std::string table_date_words(double jd) { return "for the table date " + date_words(jd); }

double final_date_tolerance(const TableSpan& span) {
  return std::fmin(kFinalDateTolerance, span.step_days / 2.0);
}

std::uint64_t multiple_rows(const TableSpan& span) {
  const double reach = span.end_jd + final_date_tolerance(span);
  // The last k from the quotient (held below 2^53, where k is exact), then
  // the dates themselves decide: the quotient may be a unit off either way.
  constexpr double kLargestK = 9007199254740992.0;
  const double whole = std::floor((reach - span.start_jd) / span.step_days);
  auto k = static_cast<std::uint64_t>(whole > 0.0 ? std::fmin(whole, kLargestK) : 0.0);
  const auto date = [&span](std::uint64_t n) {
    return span.start_jd + static_cast<double>(n) * span.step_days;
  };
  for (int i = 0; i < 2 && k > 0 && date(k) > reach; ++i) --k;
  for (int i = 0; i < 2 && date(k + 1) <= reach; ++i) ++k;
  return k + 1;
}

double multiple_date(const TableSpan& span, std::uint64_t k) {
  const double date = span.start_jd + static_cast<double>(k) * span.step_days;
  return std::fabs(date - span.end_jd) <= final_date_tolerance(span) ? span.end_jd : date;
}

TableDates::TableDates(const TableSpan& span)
    : span_(span), running_date_(span.start_jd - span.step_days) {
  if (span_.rule == DateRule::multiples_of_step) rows_ = multiple_rows(span_);
}

std::optional<double> TableDates::next() {
  if (ended_) return std::nullopt;
  if (span_.rule == DateRule::multiples_of_step) {
    if (row_number_ == rows_) {
      ended_ = true;
      return std::nullopt;
    }
    return multiple_date(span_, row_number_++);
  }
  // Repeated addition; a step too small to move the date ends the table
  // after the row of that date, so that no two rows carry the same date.
  const double next_date = running_date_ + span_.step_days;
  if ((row_number_ > 0 && next_date == running_date_) || next_date > span_.end_jd) {
    ended_ = true;
    return std::nullopt;
  }
  running_date_ = next_date;
  ++row_number_;
  return running_date_;
}

std::optional<UnprintableRow> first_unprintable_row(const TableSpan& span) {
  const std::uint64_t rows = multiple_rows(span);
  // Near the reform's gap: every row from just before the times that print
  // as October 5 to just after the gap (the first of them is refused).
  if (span.start_jd < kReformTo && multiple_date(span, rows - 1) >= kReformFrom) {
    const double from = std::floor((kReformFrom - span.start_jd) / span.step_days);
    std::uint64_t k = from > 0.0 ? static_cast<std::uint64_t>(from) : 0;
    for (; k < rows && multiple_date(span, k) < kReformTo; ++k) {
      if (auto row = unprintable(span, k, false)) return row;
    }
  }
  // The dates grow with k: where the last row's is past the end, the first
  // such row is searched for.
  if (!unprintable(span, rows - 1, true)) return std::nullopt;
  std::uint64_t good = 0;  // rows before `bad` print as dates
  std::uint64_t bad = rows - 1;
  if (unprintable(span, 0, true)) bad = 0;
  while (good + 1 < bad) {
    const std::uint64_t middle = good + (bad - good) / 2;
    (unprintable(span, middle, true) ? bad : good) = middle;
  }
  return unprintable(span, bad, true);
}

}  // namespace mpeph::driver
