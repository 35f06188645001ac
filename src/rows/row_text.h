// The rows for programs as text: CSV (RFC 4180: one header line of the
// columns' keys, then one line per row, fields separated by commas, a field
// quoted where it holds a comma, a quote or a line break, its quotes
// doubled) and JSON Lines (one JSON object per row, the columns' keys in
// their order).  Lines end with a line feed alone; the writers give each
// line without it.
//
// Numbers are the shortest text that reads back as the same double
// (std::to_chars), so every digit the computation carries is kept; a value
// the row does not have is an empty field in CSV and null in JSON, and so is
// a number that is not finite.  The date is ISO 8601 text to the millisecond
// in the table's calendar (Julian before 1582 October 15, as the table's
// other dates).  The name is written as UTF-8 text: a byte that starts no
// well-formed UTF-8 character becomes U+FFFD, the replacement character (in
// CSV so does a NUL byte, which CSV readers refuse); JSON escapes the quote,
// the backslash and every control character.
#pragma once

#include <cstddef>
#include <cstdint>
#include <limits>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "rows/columns.h"
#include "rows/full_row.h"

namespace mpeph::rows {

// The output forms of mpeph: the classic printed table, or rows for programs.
enum class Format { text, csv, json };

// The shortest text of x that reads back as x (std::to_chars); nothing for
// a value that is not finite.
void append_number(std::string& out, double x);

// The calendar date of Julian Date jd rounded to the millisecond: the day of
// the month and the milliseconds since its midnight (a date a rounding short
// of midnight is that midnight).
struct DateParts {
  std::int32_t year = 0;
  std::int32_t month = 0;
  std::int32_t day = 0;
  std::int64_t milliseconds = 0;  // 0 to 86399999
};
DateParts date_parts(double jd);

// The date of Julian Date jd as "YYYY-MM-DDTHH:MM:SS.sss", rounded to the
// millisecond (years 0 to 9999).
void append_iso_date(std::string& out, double jd);

// The object's name as the table shows it: the element line's nine
// characters without their trailing blanks.
std::string_view shown_name(std::string_view name);

// A text field of CSV and a JSON string, as above.
void append_csv_text(std::string& out, std::string_view text);
void append_json_text(std::string& out, std::string_view text);

// The writer of one table's rows in one format.  What is the same on every
// row is formed once: the name's text, the JSON keys and the separators,
// joined into the constant text before each value; the date's calendar day is
// formed once per day.  A row is then its values written one after the other
// into a buffer of the writer's and appended to the line at once, so that it
// costs little more than its numbers' conversions.
class RowWriter {
 public:
  RowWriter(Format format, std::span<const Column> columns, std::string_view name);
  // The CSV header line; nothing for JSON Lines.
  void append_header(std::string& out) const;
  // One row's line.
  void append_row(std::string& out, const FullRow& row);

 private:
  // A column with a value (a date, a number or the night's event), and the
  // constant text written before it: leads_[lead_begin, lead_end).
  struct ValueCell {
    ColumnKind kind = ColumnKind::number;
    std::optional<double> (*value)(const FullRow& row) = nullptr;
    std::size_t lead_begin = 0;
    std::size_t lead_end = 0;
  };
  template <bool kJson>
  void write_cells(std::string& line, const FullRow& row);
  char* write_date(char* out, double jd);
  Format format_;
  std::vector<Column> columns_;
  std::vector<ValueCell> cells_;
  // The constant texts, one after the other, the last the one after the
  // last value (from tail_begin_ on), then room to copy in whole chunks.
  std::string leads_;
  std::size_t tail_begin_ = 0;
  std::vector<char> buffer_;  // room for the longest row
  // The day whose date text is held (none yet: NaN), and "YYYY-MM-DDT" of
  // that day, followed by a chunk's room to copy it as the leads are copied.
  double day_of_date_ = std::numeric_limits<double>::quiet_NaN();
  std::string date_of_day_;
  std::size_t day_text_size_ = 0;
};

// The CSV header line and one CSV row; one JSON Lines row.
void append_csv_header(std::string& out, std::span<const Column> columns);
void append_csv_row(std::string& out, const FullRow& row, std::string_view name,
                    std::span<const Column> columns);
void append_json_row(std::string& out, const FullRow& row, std::string_view name,
                     std::span<const Column> columns);

}  // namespace mpeph::rows
