#include "chart/table.h"

#include <array>
#include <cstddef>

#include "chart/sky.h"
#include "fields/format.h"
#include "table/table.h"
#include "time/calendar.h"

namespace mpeph::chart {
namespace {

constexpr char kEndOfFile = '\x1a';  // Ctrl-Z, the last byte of EPH.OUT
constexpr std::size_t kRowColumns = table::kPrintColumns;
constexpr int kFirstRowLine = 3;

// The position every row has: date, right ascension, declination.
constexpr std::string_view kPositionFormat =
    "(I4,1X,I2,1X,I2,F3.2,1X,I2,1X,I2,F3.2,3X,A1,I2,1X,F4.1)";
// The rest of a full row: delta and r (read as text for their overflow
// marks), elongation, phase angle and V (also text, for its mark).
constexpr std::string_view kFullRowFormat = "(36X,A6,3X,A6,3X,F5.1,3X,F5.1,4X,A4)";
constexpr std::string_view kDistanceFormat = "(F6.3)";
constexpr std::string_view kMagnitudeFormat = "(F4.1)";
constexpr char kOverflowMark = '*';

constexpr double kMinutesPerUnit = 60.0;

bool is_digit(char c) { return c >= '0' && c <= '9'; }
bool is_blank(char c) { return c == ' '; }

// Column n of a row, counted from 1.
char column(std::string_view row, std::size_t n) { return row[n - 1]; }

bool all_blank(std::string_view row, std::size_t first, std::size_t last) {
  for (std::size_t n = first; n <= last; ++n) {
    if (!is_blank(column(row, n))) return false;
  }
  return true;
}

bool all_digits(std::string_view row, std::size_t first, std::size_t last) {
  for (std::size_t n = first; n <= last; ++n) {
    if (!is_digit(column(row, n))) return false;
  }
  return true;
}

// Digits right-aligned in the columns, leading blanks allowed, at least one digit.
bool right_aligned_digits(std::string_view row, std::size_t first, std::size_t last) {
  std::size_t n = first;
  while (n < last && is_blank(column(row, n))) ++n;
  return all_digits(row, n, last);
}

// A number n.d right-aligned in the columns ending with the point and one
// decimal, its units digit present (elongation, phase angle).
bool angle_field(std::string_view row, std::size_t first, std::size_t last) {
  return column(row, last - 1) == '.' && is_digit(column(row, last)) &&
         right_aligned_digits(row, first, last - 2);
}

// Delta and r: an optional tens digit (or the overflow mark), the units, the
// point and three decimals.
bool distance_field(std::string_view row, std::size_t first) {
  const char tens = column(row, first);
  return (is_blank(tens) || is_digit(tens) || tens == kOverflowMark) &&
         is_digit(column(row, first + 1)) && column(row, first + 2) == '.' &&
         all_digits(row, first + 3, first + 5);
}

// V: the last four characters of an F8.1 field, or the overflow mark first.
bool magnitude_field(std::string_view row) {
  const char first = column(row, 72);
  const char second = column(row, 73);
  return (is_blank(first) || is_digit(first) || first == '-' || first == kOverflowMark) &&
         (is_blank(second) || is_digit(second) || second == '-') && column(row, 74) == '.' &&
         is_digit(column(row, 75));
}

// Whether columns 34-75 are those of a short row: blanks, with at most the
// overflow marks of delta, r and V.
bool is_short_row(std::string_view row) {
  for (std::size_t n = 34; n <= kRowColumns; ++n) {
    const char c = column(row, n);
    if (is_blank(c)) continue;
    if (c == kOverflowMark && (n == 37 || n == 46 || n == 72)) continue;
    return false;
  }
  return true;
}

// What is wrong with the layout of a row's date and position, or nothing.
std::string_view position_layout_fault(std::string_view row) {
  const bool separators = is_blank(column(row, 5)) && is_blank(column(row, 8)) &&
                          is_blank(column(row, 14)) && is_blank(column(row, 17)) &&
                          all_blank(row, 23, 25) && is_blank(column(row, 29));
  if (!separators) return "the blanks between the date and position fields are missing";
  const bool day_fraction =
      all_blank(row, 11, 13) || (column(row, 11) == '.' && all_digits(row, 12, 13));
  if (!right_aligned_digits(row, 1, 4) || !all_digits(row, 6, 7) || !all_digits(row, 9, 10) ||
      !day_fraction) {
    return "columns 1-13 do not hold a date (year, month, day)";
  }
  const char point = column(row, 20);
  const bool minutes_fraction =
      all_blank(row, 20, 22) || (point == '.' && is_digit(column(row, 21)) &&
                                 (is_digit(column(row, 22)) || is_blank(column(row, 22))));
  if (!all_digits(row, 15, 16) || !all_digits(row, 18, 19) || !minutes_fraction) {
    return "columns 15-22 do not hold a right ascension (hours, minutes)";
  }
  const char sign = column(row, 26);
  if ((sign != '+' && sign != '-') || !all_digits(row, 27, 28) || !all_digits(row, 30, 31) ||
      column(row, 32) != '.' || !is_digit(column(row, 33))) {
    return "columns 26-33 do not hold a declination (sign, degrees, minutes)";
  }
  return {};
}

std::string_view full_layout_fault(std::string_view row) {
  const bool separators = all_blank(row, 34, 36) && all_blank(row, 43, 45) &&
                          all_blank(row, 52, 54) && all_blank(row, 60, 62) &&
                          all_blank(row, 68, 71);
  if (!separators || !distance_field(row, 37) || !distance_field(row, 46) ||
      !angle_field(row, 55, 59) || !angle_field(row, 63, 67) || !magnitude_field(row)) {
    return "columns 34-75 are neither blank (a short row) nor delta, r, elongation, phase and V";
  }
  return {};
}

std::optional<double> marked_value(std::string_view text, std::string_view format) {
  if (text.front() == kOverflowMark) return std::nullopt;
  double value = 0.0;
  const fields::InItem item = fields::InItem::of(value);
  if (!fields::read_internal(text, fields::FormatText(format), {&item, 1}).ok()) {
    return std::nullopt;
  }
  return value;
}

// Reads one row; an empty message means success.
std::string read_row(std::string_view row, TableRow& out) {
  if (const std::string_view fault = position_layout_fault(row); !fault.empty()) {
    return std::string(fault);
  }
  std::int32_t day_whole = 0;
  double day_fraction = 0.0;
  std::int32_t hours = 0;
  std::int32_t minutes_whole = 0;
  double minutes_fraction = 0.0;
  std::string sign(1, ' ');
  std::int32_t degrees = 0;
  double arc_minutes = 0.0;
  const std::array<fields::InItem, 10> position{
      fields::InItem::of(out.year),
      fields::InItem::of(out.month),
      fields::InItem::of(day_whole),
      fields::InItem::of(day_fraction),
      fields::InItem::of(hours),
      fields::InItem::of(minutes_whole),
      fields::InItem::of(minutes_fraction),
      fields::InItem::of(sign),
      fields::InItem::of(degrees),
      fields::InItem::of(arc_minutes),
  };
  if (!fields::read_internal(row, fields::FormatText(kPositionFormat), position).ok()) {
    return "the date and position cannot be read";
  }
  if (out.year < 1 || out.month < 1 || out.month > time::kMonthsPerYear || day_whole < 1 ||
      day_whole > time::days_in_month(out.year, out.month)) {
    return "the date is not a calendar date";
  }
  const double ra_minutes = minutes_whole + minutes_fraction;
  if (hours >= kHoursPerCircle || ra_minutes > kMinutesPerUnit || degrees > kPoleDegrees ||
      arc_minutes > kMinutesPerUnit) {
    return "the right ascension or declination is out of range";
  }
  out.day = day_whole + day_fraction;
  out.jd = time::calendar_to_jd(out.year, out.month, out.day);
  out.ra_hours = hours + ra_minutes / kMinutesPerUnit;
  const double dec = degrees + arc_minutes / kMinutesPerUnit;
  out.dec_degrees = sign[0] == '-' ? -dec : dec;
  if (out.dec_degrees > kPoleDegrees) return "the declination is beyond the pole";

  out.full = !is_short_row(row);
  if (!out.full) return {};
  if (const std::string_view fault = full_layout_fault(row); !fault.empty()) {
    return std::string(fault);
  }
  std::string delta(6, ' ');
  std::string r(6, ' ');
  std::string magnitude(4, ' ');
  const std::array<fields::InItem, 5> rest{
      fields::InItem::of(delta),          fields::InItem::of(r),
      fields::InItem::of(out.elongation), fields::InItem::of(out.phase),
      fields::InItem::of(magnitude),
  };
  if (!fields::read_internal(row, fields::FormatText(kFullRowFormat), rest).ok()) {
    return "delta, r, elongation, phase or V cannot be read";
  }
  out.delta = marked_value(delta, kDistanceFormat);
  out.r = marked_value(r, kDistanceFormat);
  out.magnitude = marked_value(magnitude, kMagnitudeFormat);
  if (out.elongation > 180.0 || out.phase > 180.0) return "an angle is above 180 degrees";
  return {};
}

// The next line of text from `at` (its end removed: LF, CR LF); false at the end.
bool next_line(std::string_view text, std::size_t& at, std::string_view& line) {
  if (at >= text.size()) return false;
  std::size_t end = text.find('\n', at);
  const std::size_t next = end == std::string_view::npos ? text.size() : end + 1;
  if (end == std::string_view::npos) end = text.size();
  line = text.substr(at, end - at);
  if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
  at = next;
  return true;
}

std::string_view trim_right(std::string_view s) {
  while (!s.empty() && is_blank(s.back())) s.remove_suffix(1);
  return s;
}

}  // namespace

std::variant<Table, TableError> read_table(std::string_view text) {
  const std::size_t stop = text.find(kEndOfFile);
  if (stop != std::string_view::npos) text = text.substr(0, stop);

  Table table;
  std::size_t at = 0;
  std::string_view line;
  if (!next_line(text, at, line) || trim_right(line).empty()) {
    return TableError{1, "no table: the name line of an EPH.OUT is missing"};
  }
  table.name = std::string(trim_right(line));
  const std::string_view header = trim_right(table::kHeaderLine);
  if (!next_line(text, at, line) || trim_right(line) != header) {
    return TableError{2, "not an EPH.OUT table: the column header is missing"};
  }
  int number = kFirstRowLine - 1;
  std::string padded;
  while (next_line(text, at, line)) {
    ++number;
    if (line.size() > kRowColumns) {
      return TableError{number, "not a table row: longer than 75 columns"};
    }
    if (trim_right(line).empty()) {
      // Blank lines may follow the last row (a file saved by an editor);
      // anything after them is not part of the table.
      std::string_view rest;
      std::size_t look = at;
      while (next_line(text, look, rest)) {
        if (!trim_right(rest).empty()) {
          return TableError{number, "not a table row: a blank line inside the table"};
        }
      }
      break;
    }
    padded.assign(line);
    padded.resize(kRowColumns, ' ');
    TableRow row;
    row.line = number;
    if (const std::string fault = read_row(padded, row); !fault.empty()) {
      return TableError{number, "not a table row: " + fault};
    }
    if (!table.rows.empty() && !(row.jd > table.rows.back().jd)) {
      return TableError{number, "not a table row: its date is not after the previous row's"};
    }
    table.rows.push_back(row);
  }
  if (table.rows.empty()) return TableError{number + 1, "the table has no rows"};
  return table;
}

}  // namespace mpeph::chart
