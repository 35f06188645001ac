#include "chart/table.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <span>
#include <string>

#include "chart/rows_csv.h"
#include "chart/sky.h"
#include "fields/format.h"
#include "table/row_layout.h"
#include "table/table.h"
#include "text/site_text.h"
#include "time/calendar.h"

namespace mpeph::chart {
namespace {

constexpr char kEndOfFile = '\x1a';  // Ctrl-Z, the last byte of EPH.OUT
constexpr std::size_t kRowColumns = table::kPrintColumns;
constexpr char kOverflowMark = '*';
constexpr double kMinutesPerUnit = 60.0;
constexpr double kLargestAngle = 180.0;

using table::ColumnSpan;
using table::RowField;

// The columns of each field, looked up once: a table of many rows asks for
// them at every row.
constexpr std::size_t kFieldCount = static_cast<std::size_t>(RowField::magnitude) + 1;

ColumnSpan span_of(RowField field) {
  static const std::array<ColumnSpan, kFieldCount> kSpans = [] {
    std::array<ColumnSpan, kFieldCount> spans{};
    for (std::size_t i = 0; i < kFieldCount; ++i) {
      spans[i] = table::printed_columns(static_cast<RowField>(i));
    }
    return spans;
  }();
  return kSpans[static_cast<std::size_t>(field)];
}

// A field as the reader takes it: integer (I), real (F) or text (A, for the
// fields that may carry an overflow mark or a sign).
struct FieldRead {
  RowField field;
  char kind;
};

// The position every row has: date, right ascension, declination.
constexpr std::array<FieldRead, 10> kPositionReads{{
    {RowField::year, 'I'},
    {RowField::month, 'I'},
    {RowField::day, 'I'},
    {RowField::day_fraction, 'F'},
    {RowField::ra_hours, 'I'},
    {RowField::ra_minutes, 'I'},
    {RowField::ra_minutes_fraction, 'F'},
    {RowField::dec_sign, 'A'},
    {RowField::dec_degrees, 'I'},
    {RowField::dec_minutes, 'F'},
}};
// The rest of a full row: delta and r (read as text for their overflow
// marks), elongation, phase angle and V (also text, for its mark).
constexpr std::array<FieldRead, 5> kFullRowReads{{
    {RowField::delta, 'A'},
    {RowField::r, 'A'},
    {RowField::elongation, 'F'},
    {RowField::phase_angle, 'F'},
    {RowField::magnitude, 'A'},
}};

// The descriptor that reads a field as `kind`: Iw, Fw.d or Aw.
std::string descriptor_of(RowField field, char kind) {
  std::string text(1, kind);
  text += std::to_string(span_of(field).width());
  if (kind == 'F') {
    text += '.';
    text += std::to_string(table::printed_decimals(field));
  }
  return text;
}

// A read format for the fields, in column order, from the printed row's
// layout: the columns between them are skipped.
std::string read_format_text(std::span<const FieldRead> reads) {
  std::string text = "(";
  std::size_t at = 1;
  for (const FieldRead& read : reads) {
    const ColumnSpan span = span_of(read.field);
    if (text.size() > 1) text += ",";
    if (span.first > at) text += std::to_string(span.first - at) + "X,";
    text += descriptor_of(read.field, read.kind);
    at = span.last + 1;
  }
  return text + ")";
}

// The formats, worked out once.
const fields::FormatText& position_format() {
  static const fields::FormatText kFormat(read_format_text(kPositionReads));
  return kFormat;
}
const fields::FormatText& full_row_format() {
  static const fields::FormatText kFormat(read_format_text(kFullRowReads));
  return kFormat;
}
// The format that reads a marked field's text, once it has no mark, as a number.
std::string number_format_text(RowField field) {
  std::string text = "(";
  text += descriptor_of(field, 'F');
  text += ')';
  return text;
}
const fields::FormatText& distance_format() {
  static const fields::FormatText kFormat(number_format_text(RowField::delta));
  return kFormat;
}
const fields::FormatText& magnitude_format() {
  static const fields::FormatText kFormat(number_format_text(RowField::magnitude));
  return kFormat;
}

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
bool all_digits(std::string_view row, ColumnSpan span) {
  return all_digits(row, span.first, span.last);
}

// Digits right-aligned in the columns, leading blanks allowed, at least one digit.
bool right_aligned_digits(std::string_view row, std::size_t first, std::size_t last) {
  std::size_t n = first;
  while (n < last && is_blank(column(row, n))) ++n;
  return all_digits(row, n, last);
}

// The columns of a row (counted from 1) that none of the fields holds.
using FieldGaps = std::array<bool, kRowColumns + 1>;

template <std::size_t N>
FieldGaps gaps_of(const std::array<FieldRead, N>& reads) {
  FieldGaps gaps;
  gaps.fill(true);
  for (const FieldRead& read : reads) {
    const ColumnSpan span = span_of(read.field);
    for (std::size_t n = span.first; n <= span.last; ++n) gaps[n] = false;
  }
  return gaps;
}

// Worked out once: a table of many rows asks at every row.
const FieldGaps& position_gaps() {
  static const FieldGaps kGaps = gaps_of(kPositionReads);
  return kGaps;
}
const FieldGaps& full_row_gaps() {
  static const FieldGaps kGaps = gaps_of(kFullRowReads);
  return kGaps;
}

// Whether the columns from `first` to `last` that none of the fields holds
// are blank.
bool blank_between(std::string_view row, std::size_t first, std::size_t last,
                   const FieldGaps& gaps) {
  for (std::size_t n = first; n <= last; ++n) {
    if (gaps[n] && !is_blank(column(row, n))) return false;
  }
  return true;
}

// A fraction field: blank, or its point followed by digits and then blanks
// (at least one digit), or every decimal when `all_decimals`.
bool fraction_field(std::string_view row, ColumnSpan span, bool all_decimals) {
  if (all_blank(row, span.first, span.last)) return true;
  if (column(row, span.first) != '.' || !is_digit(column(row, span.first + 1))) return false;
  std::size_t n = span.first + 1;
  while (n <= span.last && is_digit(column(row, n))) ++n;
  return n > span.last || (!all_decimals && all_blank(row, n, span.last));
}

// A number right-aligned in its columns with its point and decimals, its
// units digit present (elongation, phase angle, minutes of arc).
bool angle_field(std::string_view row, RowField field) {
  const ColumnSpan span = span_of(field);
  const std::size_t point = span.last - static_cast<std::size_t>(table::printed_decimals(field));
  return column(row, point) == '.' && all_digits(row, point + 1, span.last) &&
         right_aligned_digits(row, span.first, point - 1);
}

// Delta and r: an optional tens digit (or the overflow mark), the units, the
// point and the decimals.
bool distance_field(std::string_view row, RowField field) {
  const ColumnSpan span = span_of(field);
  const std::size_t point = span.last - static_cast<std::size_t>(table::printed_decimals(field));
  const char tens = column(row, span.first);
  return (is_blank(tens) || is_digit(tens) || tens == kOverflowMark) &&
         all_digits(row, span.first + 1, point - 1) && column(row, point) == '.' &&
         all_digits(row, point + 1, span.last);
}

// V: the last four characters of an F8.1 field, or the overflow mark first.
bool magnitude_field(std::string_view row) {
  const ColumnSpan span = span_of(RowField::magnitude);
  const char first = column(row, span.first);
  const char second = column(row, span.first + 1);
  return (is_blank(first) || is_digit(first) || first == '-' || first == kOverflowMark) &&
         (is_blank(second) || is_digit(second) || second == '-') &&
         column(row, span.last - 1) == '.' && is_digit(column(row, span.last));
}

// The columns after the position: those of delta, r, elongation, phase and V.
std::size_t rest_first() { return span_of(RowField::dec_minutes).last + 1; }

// Whether the columns after the position are those of a short row: blanks,
// with at most the overflow marks of delta, r and V in their first columns.
bool is_short_row(std::string_view row) {
  const std::array<std::size_t, 3> marks{span_of(RowField::delta).first, span_of(RowField::r).first,
                                         span_of(RowField::magnitude).first};
  for (std::size_t n = rest_first(); n <= kRowColumns; ++n) {
    const char c = column(row, n);
    if (is_blank(c)) continue;
    if (c == kOverflowMark && std::find(marks.begin(), marks.end(), n) != marks.end()) continue;
    return false;
  }
  return true;
}

// "columns 1-13 do not hold ...": the columns from the first field's to the last's.
std::string columns_text(RowField first, RowField last) {
  return "columns " + std::to_string(span_of(first).first) + "-" +
         std::to_string(span_of(last).last);
}

// What is wrong with the layout of a row's date and position, or nothing.
std::string position_layout_fault(std::string_view row) {
  if (!blank_between(row, 1, span_of(RowField::dec_minutes).last, position_gaps())) {
    return "the blanks between the date and position fields are missing";
  }
  if (!right_aligned_digits(row, span_of(RowField::year).first, span_of(RowField::year).last) ||
      !all_digits(row, span_of(RowField::month)) || !all_digits(row, span_of(RowField::day)) ||
      !fraction_field(row, span_of(RowField::day_fraction), true)) {
    return columns_text(RowField::year, RowField::day_fraction) +
           " do not hold a date (year, month, day)";
  }
  if (!all_digits(row, span_of(RowField::ra_hours)) ||
      !all_digits(row, span_of(RowField::ra_minutes)) ||
      !fraction_field(row, span_of(RowField::ra_minutes_fraction), false)) {
    return columns_text(RowField::ra_hours, RowField::ra_minutes_fraction) +
           " do not hold a right ascension (hours, minutes)";
  }
  const char sign = column(row, span_of(RowField::dec_sign).first);
  const ColumnSpan minutes = span_of(RowField::dec_minutes);
  if ((sign != '+' && sign != '-') || !all_digits(row, span_of(RowField::dec_degrees)) ||
      !all_digits(row, minutes.first, minutes.last - 2) ||
      !angle_field(row, RowField::dec_minutes)) {
    return columns_text(RowField::dec_sign, RowField::dec_minutes) +
           " do not hold a declination (sign, degrees, minutes)";
  }
  return {};
}

std::string full_layout_fault(std::string_view row) {
  if (!blank_between(row, rest_first(), kRowColumns, full_row_gaps()) ||
      !distance_field(row, RowField::delta) || !distance_field(row, RowField::r) ||
      !angle_field(row, RowField::elongation) || !angle_field(row, RowField::phase_angle) ||
      !magnitude_field(row)) {
    return "columns " + std::to_string(rest_first()) + "-" + std::to_string(kRowColumns) +
           " are neither blank (a short row) nor delta, r, elongation, phase and V";
  }
  return {};
}

std::optional<double> marked_value(std::string_view text, const fields::FormatText& format) {
  if (text.front() == kOverflowMark) return std::nullopt;
  double value = 0.0;
  const fields::InItem item = fields::InItem::of(value);
  if (!fields::read_internal(text, format, {&item, 1}).ok()) return std::nullopt;
  return value;
}

// Reads the date and position of a row; an empty message means success.
std::string read_position(std::string_view row, TableRow& out) {
  if (std::string fault = position_layout_fault(row); !fault.empty()) return fault;
  std::int32_t day_whole = 0;
  double day_fraction = 0.0;
  std::int32_t hours = 0;
  std::int32_t minutes_whole = 0;
  double minutes_fraction = 0.0;
  std::string sign(1, ' ');
  std::int32_t degrees = 0;
  double arc_minutes = 0.0;
  const std::array<fields::InItem, kPositionReads.size()> position{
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
  if (!fields::read_internal(row, position_format(), position).ok()) {
    return "the date and position cannot be read";
  }
  // The year 0 (1 BC, a Julian leap year) is a date mpeph writes.
  if (out.month < 1 || out.month > time::kMonthsPerYear || day_whole < 1 ||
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
  if (std::fabs(out.dec_degrees) > kPoleDegrees) return "the declination is beyond the pole";
  return {};
}

// Reads delta, r, elongation, phase angle and V of a full row.
std::string read_full_row(std::string_view row, TableRow& out) {
  if (std::string fault = full_layout_fault(row); !fault.empty()) return fault;
  std::string delta(span_of(RowField::delta).width(), ' ');
  std::string r(span_of(RowField::r).width(), ' ');
  std::string magnitude(span_of(RowField::magnitude).width(), ' ');
  const std::array<fields::InItem, kFullRowReads.size()> rest{
      fields::InItem::of(delta),          fields::InItem::of(r),
      fields::InItem::of(out.elongation), fields::InItem::of(out.phase),
      fields::InItem::of(magnitude),
  };
  if (!fields::read_internal(row, full_row_format(), rest).ok()) {
    return "delta, r, elongation, phase or V cannot be read";
  }
  out.delta = marked_value(delta, distance_format());
  out.r = marked_value(r, distance_format());
  out.magnitude = marked_value(magnitude, magnitude_format());
  if (out.elongation > kLargestAngle || out.phase > kLargestAngle) {
    return "an angle is above 180 degrees";
  }
  return {};
}

// Reads one row; an empty message means success.
std::string read_row(std::string_view row, TableRow& out) {
  if (std::string fault = read_position(row, out); !fault.empty()) return fault;
  out.full = !is_short_row(row);
  return out.full ? read_full_row(row, out) : std::string{};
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

// The column header of any of mpeph's tables: its time scale and equinox.
bool read_header(std::string_view line, Table& table) {
  // A table with a site: the sky's header after the classic 75 columns.
  if (line.size() > kRowColumns) {
    if (!is_sky_header(line.substr(kRowColumns))) return false;
    table.sky_columns = true;
    line = trim_right(line.substr(0, kRowColumns));
  }
  for (const table::TimeScale scale : {table::TimeScale::ephemeris, table::TimeScale::universal}) {
    for (const table::Equinox equinox : {table::Equinox::b1950, table::Equinox::j2000}) {
      const table::PrintRecord header = table::header_line(scale, equinox);
      if (line == trim_right(std::string_view(header.data(), header.size()))) {
        table.time_scale = scale;
        table.equinox = equinox;
        return true;
      }
    }
  }
  return false;
}

// Where the table starts: at the first line, or, in a console transcript
// (the questions and answers before the table), at the name line over the
// first column header.
struct TableStart {
  std::size_t offset = 0;
  int line = 1;  // of the name line
  bool transcript = false;
};

TableStart table_start(std::string_view text) {
  std::size_t at = 0;
  std::size_t line_start = 0;
  std::size_t previous_start = 0;
  std::string_view line;
  for (int number = 1; next_line(text, at, line); ++number) {
    if (Table scratch; read_header(trim_right(line), scratch)) {
      if (number <= 2) return {};
      return {previous_start, number - 1, true};
    }
    previous_start = line_start;
    line_start = at;
  }
  return {};
}

// The name line and the column header, from `at` on.
std::optional<TableError> read_heading(std::string_view text, std::size_t& at, Table& table) {
  std::string_view line;
  // The name line may be blank: an object without a name.
  if (!next_line(text, at, line)) {
    return TableError{1, "no table: the name line of an EPH.OUT is missing"};
  }
  if (line.size() > kRowColumns) {
    return TableError{1, "not an EPH.OUT name line: longer than 75 columns"};
  }
  const std::string_view name_line = trim_right(line);
  const std::size_t mark = name_line.find(table::kSiteMark);
  table.name = std::string(trim_right(name_line.substr(0, mark)));
  if (mark != std::string_view::npos) {
    table.site = text::parse_site(name_line.substr(mark + table::kSiteMark.size()));
    if (!table.site) {
      return TableError{1,
                        "not an EPH.OUT name line: the site after \"topocentric\" cannot be "
                        "read (LAT,LON,HEIGHT)"};
    }
  }
  if (!next_line(text, at, line) || !read_header(trim_right(line), table)) {
    return TableError{2, "not an EPH.OUT table: the column header is missing"};
  }
  return std::nullopt;
}

// Whether every line from `at` on is blank.
bool only_blank_lines_from(std::string_view text, std::size_t at) {
  std::string_view rest;
  while (next_line(text, at, rest)) {
    if (!trim_right(rest).empty()) return false;
  }
  return true;
}

// The lines after a night's rows, from its first (`line`, line `number`)
// to the end of the table.
std::optional<TableError> read_night(std::string_view text, std::size_t& at, std::string_view line,
                                     int& number, Table& table) {
  std::vector<std::string> lines{std::string(line)};
  const int first = number;
  std::string_view next;
  while (next_line(text, at, next)) {
    ++number;
    if (trim_right(next).empty() || next.substr(0, 4) == "Stop") break;
    lines.emplace_back(trim_right(next));
  }
  NightLines night;
  if (const std::string fault = read_night_lines(lines, night); !fault.empty()) {
    return TableError{first, "not the lines of a night: " + fault};
  }
  table.night = night;
  return std::nullopt;
}

// Reads line `number` as a row and adds it to the table: a row after the
// previous one's date, within the rows a chart can show.
std::optional<TableError> add_row(std::string_view line, int number, std::size_t max_rows,
                                  Table& table) {
  std::string padded(line.substr(0, std::min(line.size(), kRowColumns)));
  padded.resize(kRowColumns, ' ');
  TableRow row;
  row.line = number;
  if (const std::string fault = read_row(padded, row); !fault.empty()) {
    return TableError{number, "not a table row: " + fault};
  }
  if (table.sky_columns) {
    SkyRow sky;
    const std::string_view after = line.size() > kRowColumns ? line.substr(kRowColumns) : "";
    if (const std::string fault = read_sky_columns(after, row.jd, sky); !fault.empty()) {
      return TableError{number, "not a table row: " + fault};
    }
    row.sky = sky;
  }
  // Rows less than 0.01 day apart print the same date.
  if (!table.rows.empty() && !(row.jd >= table.rows.back().jd)) {
    return TableError{number, "not a table row: its date is before the previous row's"};
  }
  if (table.rows.size() >= max_rows) {
    return TableError{number, "more than " + std::to_string(max_rows) +
                                  " rows, more than a chart can show: draw a part of the table"};
  }
  table.rows.push_back(row);
  return std::nullopt;
}

}  // namespace

std::variant<Table, TableError> read_table(std::string_view text, std::size_t max_rows) {
  if (is_rows_csv(text)) return read_rows_csv(text, max_rows);
  if (is_rows_json(text)) {
    return TableError{1,
                      "the JSON Lines of mpeph --format json, which mpeph-chart does not read: "
                      "give it the table of --format csv or the printed table"};
  }
  const std::size_t stop = text.find(kEndOfFile);
  if (stop != std::string_view::npos) text = text.substr(0, stop);

  Table table;
  const TableStart start = table_start(text);
  std::size_t at = start.offset;
  if (auto fault = read_heading(text, at, table)) return *fault;
  int number = start.line + 1;
  std::string_view line;
  while (next_line(text, at, line)) {
    ++number;
    if (table.sky_columns && !table.rows.empty() && is_night_line(line)) {
      if (auto fault = read_night(text, at, line, number, table)) return *fault;
      break;
    }
    if (line.size() > kRowColumns && !table.sky_columns) {
      return TableError{number, "not a table row: longer than 75 columns"};
    }
    if (start.transcript && !table.rows.empty() && !line.empty() && line.front() != ' ' &&
        !is_digit(line.front())) {
      break;  // the console's closing line after the last row
    }
    if (trim_right(line).empty()) {
      // Blank lines may follow the last row (a file saved by an editor);
      // anything after them is not part of the table.
      if (!only_blank_lines_from(text, at)) {
        return TableError{number, "not a table row: a blank line inside the table"};
      }
      break;
    }
    if (auto fault = add_row(line, number, max_rows, table)) return *fault;
  }
  if (table.rows.empty()) return TableError{number + 1, "the table has no rows"};
  return table;
}

}  // namespace mpeph::chart
