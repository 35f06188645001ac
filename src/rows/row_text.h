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

#include <cstdint>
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

// The writer of one table's rows in one format: the name's text and the
// JSON keys are formed once, and the date's calendar day once per day, so
// that a row costs little more than its numbers' conversions.
class RowWriter {
 public:
  RowWriter(Format format, std::span<const Column> columns, std::string_view name);
  // The CSV header line; nothing for JSON Lines.
  void append_header(std::string& out) const;
  // One row's line.
  void append_row(std::string& out, const FullRow& row);

 private:
  void append_date(std::string& out, double jd);
  Format format_;
  std::vector<Column> columns_;
  std::string name_cell_;               // the name as a CSV field or a JSON string
  std::vector<std::string> json_keys_;  // "{\"key\":" or ",\"key\":"
  double day_of_date_ = -1.0;           // the day whose date text is held
  std::string date_of_day_;             // "YYYY-MM-DDT" of that day
};

// The CSV header line and one CSV row; one JSON Lines row.
void append_csv_header(std::string& out, std::span<const Column> columns);
void append_csv_row(std::string& out, const FullRow& row, std::string_view name,
                    std::span<const Column> columns);
void append_json_row(std::string& out, const FullRow& row, std::string_view name,
                     std::span<const Column> columns);

}  // namespace mpeph::rows
