/*
 * Turns the CSV text of a rows table into a Table, or into a TableError that carries the line at
 * fault. The header is read first and fixes where each wanted column stands; every later record is
 * then split, matched to the header's width, converted and appended in date order. One position
 * and one line count run through all the calls that split records, so the records must be taken in
 * sequence. Reading stops at the first bad record, and no partial table is returned. Two small
 * tests on the opening characters tell the CSV and JSON forms apart.
 */
#include "chart/rows_csv.h"

#include <array>
#include <charconv>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "rows/columns.h"
#include "rows/row_text.h"

namespace mpeph::chart {
namespace {

constexpr double kDegreesPerHour = 15.0;
constexpr double kLargestAngle = 180.0;
constexpr double kMsPerDay = 86400000.0;

// One record of the CSV from `at` on (its fields unquoted); false at the end
// of the text, or with `fault` set when a quoted field is not closed.
bool next_record(std::string_view text, std::size_t& at, std::vector<std::string>& fields,
                 std::string& fault, int& lines) {
  // A true return does not mean a good record: the two quote faults also return true, so the
  // caller has to test `fault` before it uses the fields.
  fields.clear();
  if (at >= text.size()) return false;
  std::string field;
  bool quoted = false;
  bool was_quoted = false;
  while (at < text.size()) {
    const char c = text[at++];
    if (quoted) {
      // A doubled quote inside a quoted field stands for one quote: "a""b" gives a"b. This test
      // must come before the one for the closing quote.
      if (c == '"' && at < text.size() && text[at] == '"') {
        field.push_back('"');
        ++at;
      } else if (c == '"') {
        quoted = false;
      } else {
        // Only line ends inside quotes are counted here; the one that ends the record is left to
        // the caller.
        if (c == '\n') ++lines;
        field.push_back(c);
      }
      continue;
    }
    if (c == '"' && field.empty() && !was_quoted) {
      quoted = was_quoted = true;
    } else if (c == ',') {
      fields.push_back(std::move(field));
      // A moved-from string has no specified content, so it is cleared before the next field is
      // gathered.
      field.clear();
      was_quoted = false;
    } else if (c == '\n') {
      // Lines that end in CR LF leave the CR on the last field; without this an unquoted last
      // number would not parse.
      if (!field.empty() && field.back() == '\r' && !was_quoted) field.pop_back();
      fields.push_back(std::move(field));
      return true;
    } else if (c == '"') {
      fault = "a quote inside a field that is not quoted";
      return true;
    } else {
      field.push_back(c);
    }
  }
  if (quoted) {
    fault = "a quoted field that is never closed";
    return true;
  }
  // The last record may lack a line end. After a final comma this adds the empty last field, so
  // "a," gives two fields.
  fields.push_back(std::move(field));
  return true;
}

// The columns the chart reads, by their index in the header.
struct Columns {
  // An index stays empty when the header lacks the column, and value_at then gives no value for
  // it.
  std::optional<std::size_t> name, jd, ra, dec, equinox, delta, r, elongation, phase, magnitude;
  // Under --night: the night's event at a row of its own instant.
  std::optional<std::size_t> event;
};

// The whole field must be one finite number: "1.5x" stops short of the end and is refused, as are
// "nan" and "inf", which from_chars itself accepts.
std::optional<double> number_of(const std::string& text) {
  double value = 0.0;
  const char* end = text.data() + text.size();
  const auto result = std::from_chars(text.data(), end, value);
  if (text.empty() || result.ec != std::errc() || result.ptr != end || !std::isfinite(value)) {
    return std::nullopt;
  }
  return value;
}

// The value of column `index` of the row: none where the field is empty;
// `fault` names the column of a field that is no number.
std::optional<double> value_at(const std::vector<std::string>& fields,
                               const std::optional<std::size_t>& index, std::string_view key,
                               std::string& fault) {
  if (!index || *index >= fields.size() || fields[*index].empty()) return std::nullopt;
  const std::optional<double> value = number_of(fields[*index]);
  if (!value) fault = "the " + std::string(key) + " field \"" + fields[*index] + "\" is no number";
  return value;
}

// Returns an empty string on success. All fields are read before `fault` is tested, so with
// several bad ones the message names the last; on an error `row` may be partly filled.
std::string read_row(const std::vector<std::string>& fields, const Columns& columns,
                     TableRow& row) {
  std::string fault;
  const auto jd = value_at(fields, columns.jd, "Julian Date", fault);
  const auto ra = value_at(fields, columns.ra, rows::key::kRa, fault);
  const auto dec = value_at(fields, columns.dec, rows::key::kDec, fault);
  row.delta = value_at(fields, columns.delta, rows::key::kDelta, fault);
  row.r = value_at(fields, columns.r, rows::key::kR, fault);
  const auto elongation = value_at(fields, columns.elongation, rows::key::kElongation, fault);
  const auto phase = value_at(fields, columns.phase, rows::key::kPhase, fault);
  row.magnitude = value_at(fields, columns.magnitude, rows::key::kMagnitude, fault);
  if (!fault.empty()) return fault;
  if (!jd || !ra || !dec) return "the Julian Date, right ascension or declination is empty";
  // Right ascension is in degrees here and runs from 0 up to but not including 360; both poles are
  // allowed.
  if (*ra < 0.0 || *ra >= 360.0 || std::fabs(*dec) > 90.0) {
    return "the right ascension or declination is outside its range";
  }
  if (elongation.value_or(0.0) > kLargestAngle || phase.value_or(0.0) > kLargestAngle) {
    return "an angle is above 180 degrees";
  }
  row.jd = *jd;
  const rows::DateParts date = rows::date_parts(*jd);
  row.year = date.year;
  row.month = date.month;
  // The time of day becomes a fraction of the day: day 14 with 43200000 ms gives 14.5.
  row.day = static_cast<double>(date.day) + static_cast<double>(date.milliseconds) / kMsPerDay;
  // Degrees become hours: 83.25 / 15 = 5.55.
  row.ra_hours = *ra / kDegreesPerHour;
  row.dec_degrees = *dec;
  // A missing elongation or phase becomes 0, while delta, r and magnitude stay empty when missing.
  row.elongation = elongation.value_or(0.0);
  row.phase = phase.value_or(0.0);
  row.full = true;
  return {};
}

std::optional<TableError> read_header(const std::vector<std::string>& header, Columns& columns,
                                      Table& table) {
  // Both Julian Date keys fill the same index, so the rest of the reader need not know the time
  // scale; the loop below records it in the table. Header names must match exactly, unknown ones
  // are passed over, and a repeated name takes its last column.
  const std::array<std::pair<std::string_view, std::optional<std::size_t>*>, 10> wanted = {{
      {rows::key::kName, &columns.name},
      {rows::key::kJdTt, &columns.jd},
      {rows::key::kJdUt, &columns.jd},
      {rows::key::kRa, &columns.ra},
      {rows::key::kDec, &columns.dec},
      {rows::key::kEquinox, &columns.equinox},
      {rows::key::kDelta, &columns.delta},
      {rows::key::kR, &columns.r},
      {rows::key::kElongation, &columns.elongation},
      {rows::key::kPhase, &columns.phase},
  }};
  for (std::size_t i = 0; i < header.size(); ++i) {
    for (const auto& [key, index] : wanted) {
      if (header[i] == key) *index = i;
    }
    if (header[i] == rows::key::kMagnitude) columns.magnitude = i;
    if (header[i] == rows::key::kEvent) columns.event = i;
    if (header[i] == rows::key::kJdUt) table.time_scale = table::TimeScale::universal;
  }
  if (!columns.jd || !columns.ra || !columns.dec) {
    return TableError{1, "not a table of mpeph's rows: the header names no " +
                             std::string(rows::key::kJdTt) + " (or " +
                             std::string(rows::key::kJdUt) + "), " + std::string(rows::key::kRa) +
                             " or " + std::string(rows::key::kDec)};
  }
  return std::nullopt;
}

}  // namespace

// The name must be the first column and be followed by a comma, so a longer header name that
// merely begins with it does not match.
bool is_rows_csv(std::string_view text) {
  const std::string first = std::string(rows::key::kName) + ",";
  return text.substr(0, first.size()) == first;
}

// Matches only when the object opens with the name key and has no space before the colon.
bool is_rows_json(std::string_view text) {
  const std::string first = "{\"" + std::string(rows::key::kName) + "\":";
  return text.substr(0, first.size()) == first;
}

std::variant<Table, TableError> read_rows_csv(std::string_view text, std::size_t max_rows) {
  Table table;
  Columns columns;
  std::size_t at = 0;
  std::vector<std::string> fields;
  std::string fault;
  int line = 1;
  int record_line = 1;
  if (!next_record(text, at, fields, fault, line) || !fault.empty()) {
    return TableError{1, "not a table of mpeph's rows: " + (fault.empty() ? "no header" : fault)};
  }
  if (auto bad = read_header(fields, columns, table)) return *bad;
  const std::size_t width = fields.size();
  bool equinox_read = false;
  while (true) {
    record_line = ++line;
    if (!next_record(text, at, fields, fault, line)) break;
    if (!fault.empty()) return TableError{record_line, "not a row: " + fault};
    if (fields.size() == 1 && fields[0].empty()) {
      if (at >= text.size()) break;  // the line end after the last row
      return TableError{record_line, "not a row: a blank line inside the table"};
    }
    // Past this check every index taken from the header is valid for the record, which the event
    // test below relies on.
    if (fields.size() != width) {
      return TableError{record_line, "not a row: " + std::to_string(fields.size()) +
                                         " fields where the header has " + std::to_string(width)};
    }
    // A night's event (its sunset, the object's rising) has a row of its own
    // at its instant; the chart draws the rows of the table's dates, so that
    // its caption's step and count of dates are the table's.
    if (columns.event && !fields[*columns.event].empty()) continue;
    TableRow row;
    row.line = record_line;
    if (const std::string bad = read_row(fields, columns, row); !bad.empty()) {
      return TableError{record_line, "not a row: " + bad};
    }
    // Equal dates are accepted; only a step backwards is an error.
    if (!table.rows.empty() && !(row.jd >= table.rows.back().jd)) {
      return TableError{record_line, "not a row: its date is before the previous row's"};
    }
    // Tested before the row is added, so exactly `max_rows` rows pass. Skipped event rows do not
    // count.
    if (table.rows.size() >= max_rows) {
      return TableError{record_line,
                        "more than " + std::to_string(max_rows) +
                            " rows, more than a chart can show: draw a part of the table"};
    }
    // The name and equinox come from the first row that is kept, not from an event row before it.
    // Without an equinox column the table is taken as B1950.
    if (!equinox_read) {
      if (columns.name && *columns.name < fields.size()) table.name = fields[*columns.name];
      std::string unused;
      const auto equinox = value_at(fields, columns.equinox, rows::key::kEquinox, unused);
      table.equinox = equinox == 2000.0 ? table::Equinox::j2000 : table::Equinox::b1950;
      equinox_read = true;
    }
    table.rows.push_back(row);
  }
  // Also reached when the table holds nothing but event rows.
  if (table.rows.empty()) return TableError{record_line, "the table has no rows"};
  return table;
}

}  // namespace mpeph::chart
