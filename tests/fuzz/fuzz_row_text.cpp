// Fuzz target: the CSV and JSON Lines writers of the rows for programs on
// any name bytes and any values.  The input: up to 16 doubles of 8 bytes
// each (the row's values, in the order of FullRow, NaN for a missing one),
// then the name.  Each line is read back here, apart from the writers: the
// CSV by RFC 4180's grammar, the JSON by its string and number grammar.
// Both must be well-formed UTF-8 with no NUL byte, hold one field per column,
// give back the name as its UTF-8 text (a byte that starts no character as
// U+FFFD) and every number as the same double.
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz_fail.h"
#include "rows/columns.h"
#include "rows/row_text.h"

namespace {

using mpeph::fuzz::fail;
using mpeph::rows::Column;
using mpeph::rows::ColumnKind;
using mpeph::rows::FullRow;

constexpr std::string_view kReplacement = "\xef\xbf\xbd";

// The code point of the UTF-8 character at text[i] and its length; length 0
// for a byte that starts no well-formed character (decoded, then tested
// against the ranges: not overlong, no surrogate, at most U+10FFFF).
std::uint32_t decode(std::string_view text, std::size_t i, std::size_t& length) {
  const auto b = [&text](std::size_t k) { return static_cast<unsigned char>(text[k]); };
  const unsigned lead = b(i);
  length = lead < 0x80 ? 1 : lead >= 0xf0 ? 4 : lead >= 0xe0 ? 3 : lead >= 0xc0 ? 2 : 0;
  if (length == 0 || lead > 0xf4 || i + length > text.size()) {
    length = 0;
    return 0;
  }
  std::uint32_t code = length == 1 ? lead : lead & (0x7fu >> length);
  for (std::size_t k = 1; k < length; ++k) {
    if ((b(i + k) & 0xc0) != 0x80) {
      length = 0;
      return 0;
    }
    code = code << 6 | (b(i + k) & 0x3f);
  }
  constexpr std::uint32_t kLeast[] = {0, 0, 0x80, 0x800, 0x10000};
  if (code < kLeast[length] || code > 0x10ffff || (code >= 0xd800 && code <= 0xdfff)) {
    length = 0;
  }
  return code;
}

// The name as the writers must give it back.
std::string cleaned(std::string_view name, bool nul_replaced) {
  std::string out;
  for (std::size_t i = 0; i < name.size();) {
    std::size_t length = 0;
    decode(name, i, length);
    if (length == 0 || (nul_replaced && name[i] == '\0')) {
      out += kReplacement;
      i += 1;
    } else {
      out.append(name.substr(i, length));
      i += length;
    }
  }
  return out;
}

void check_utf8(std::string_view line, const char* what) {
  for (std::size_t i = 0; i < line.size();) {
    std::size_t length = 0;
    decode(line, i, length);
    if (length == 0) fail(what);
    if (line[i] == '\0') fail("a NUL byte in a line");
    i += length;
  }
}

// The fields of one CSV record (RFC 4180), unquoted.
std::vector<std::string> csv_fields(std::string_view line) {
  std::vector<std::string> fields(1);
  std::size_t i = 0;
  bool at_start = true;
  while (i < line.size()) {
    const char c = line[i];
    if (at_start && c == '"') {
      ++i;
      for (;;) {
        if (i >= line.size()) fail("CSV: a quoted field is not closed");
        if (line[i] == '"') {
          if (i + 1 < line.size() && line[i + 1] == '"') {
            fields.back().push_back('"');
            i += 2;
            continue;
          }
          ++i;
          break;
        }
        fields.back().push_back(line[i++]);
      }
      if (i < line.size() && line[i] != ',') fail("CSV: text after a closing quote");
      at_start = false;
      continue;
    }
    if (c == ',') {
      fields.emplace_back();
      at_start = true;
    } else {
      if (c == '"') fail("CSV: a quote inside a field that is not quoted");
      if (c == '\r' || c == '\n') fail("CSV: a line break outside quotes");
      fields.back().push_back(c);
      at_start = false;
    }
    ++i;
  }
  return fields;
}

// A JSON string at line[i] (at its opening quote), decoded; i moves past it.
std::string json_string(std::string_view line, std::size_t& i) {
  if (i >= line.size() || line[i] != '"') fail("JSON: a string expected");
  std::string out;
  for (++i;;) {
    if (i >= line.size()) fail("JSON: a string is not closed");
    const auto c = static_cast<unsigned char>(line[i]);
    if (c == '"') {
      ++i;
      return out;
    }
    if (c < 0x20) fail("JSON: a control character in a string");
    if (c != '\\') {
      out.push_back(static_cast<char>(c));
      ++i;
      continue;
    }
    if (i + 1 >= line.size()) fail("JSON: an escape cut short");
    const char e = line[i + 1];
    if (e == '"' || e == '\\' || e == '/') {
      out.push_back(e);
      i += 2;
    } else if (e == 'u') {
      unsigned value = 0;
      if (i + 6 > line.size()) fail("JSON: a \\u escape cut short");
      const auto r = std::from_chars(line.data() + i + 2, line.data() + i + 6, value, 16);
      if (r.ptr != line.data() + i + 6 || value > 0x7f) fail("JSON: an unexpected \\u escape");
      out.push_back(static_cast<char>(value));
      i += 6;
    } else {
      fail("JSON: an escape the writer does not make");
    }
  }
}

void check_number(std::string_view text, const std::optional<double>& value, const char* what) {
  if (!value || !std::isfinite(*value)) {
    if (!text.empty() && text != "null") fail(what);
    return;
  }
  double back = 0.0;
  const auto r = std::from_chars(text.data(), text.data() + text.size(), back);
  if (r.ec != std::errc() || r.ptr != text.data() + text.size()) fail(what);
  if (!(back == *value) || std::signbit(back) != std::signbit(*value)) fail(what);
  if (text.find_first_not_of("0123456789.e+-") != std::string_view::npos) fail(what);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  double values[16];
  for (double& v : values) v = std::nan("");
  const std::size_t count = std::min<std::size_t>(size / 8 / 2, 16);
  for (std::size_t k = 0; k < count; ++k) std::memcpy(&values[k], data + 8 * k, 8);
  const std::string_view name(reinterpret_cast<const char*>(data) + 8 * count, size - 8 * count);
  const auto optional = [](double v) { return std::isnan(v) ? std::optional<double>() : v; };
  FullRow row;
  // A table date of the years 0 to 9999, as the tables have.
  constexpr double kFirstJd = 1721057.5;
  constexpr double kLastJd = 5373484.5;
  row.jd = values[0] >= kFirstJd && values[0] < kLastJd ? values[0] : 2447800.5;
  row.ra_deg = values[1];
  row.dec_deg = values[2];
  row.delta_au = values[3];
  row.delta_km = values[4];
  row.r_au = values[5];
  row.elongation_deg = values[6];
  row.phase_deg = values[7];
  row.v_mag = optional(values[8]);
  row.ra_rate_arcsec_min = values[9];
  row.dec_rate_arcsec_min = values[10];
  row.rate_arcsec_min = values[11];
  row.pa_deg = optional(values[12]);
  row.equinox = values[13];
  const bool universal = !std::isnan(values[14]);
  mpeph::rows::RowModel model;
  model.universal_time = universal;
  // A night's row carries an event's name: written as the name is.
  model.night_events = !std::isnan(values[15]);
  if (model.night_events) row.event = name;
  const std::vector<Column> columns = mpeph::rows::columns_for(model);

  std::string csv;
  mpeph::rows::append_csv_row(csv, row, name, columns);
  check_utf8(csv, "CSV: not UTF-8");
  const std::vector<std::string> fields = csv_fields(csv);
  if (fields.size() != columns.size()) fail("CSV: not one field per column");

  std::string json;
  mpeph::rows::append_json_row(json, row, name, columns);
  check_utf8(json, "JSON: not UTF-8");
  if (json.empty() || json.front() != '{' || json.back() != '}') fail("JSON: not an object");
  std::size_t at = 1;
  for (std::size_t k = 0; k < columns.size(); ++k) {
    const Column& column = columns[k];
    if (k > 0 && (at >= json.size() || json[at++] != ',')) fail("JSON: no comma between keys");
    if (json_string(json, at) != column.key) fail("JSON: the keys are not the columns'");
    if (at >= json.size() || json[at++] != ':') fail("JSON: no colon after a key");
    std::string json_value;
    if (column.kind == ColumnKind::number) {
      const std::size_t end = json.find_first_of(",}", at);
      json_value = json.substr(at, end - at);
      at = end;
    }
    switch (column.kind) {
      case ColumnKind::name:
        if (fields[k] != cleaned(name, true)) fail("CSV: the name does not read back");
        if (json_string(json, at) != cleaned(name, false))
          fail("JSON: the name does not read back");
        break;
      case ColumnKind::date: {
        std::string date;
        mpeph::rows::append_iso_date(date, row.jd);
        if (fields[k] != date) fail("CSV: the date is not the ISO text");
        if (json_string(json, at) != date) fail("JSON: the date is not the ISO text");
        if (date.size() != 23 || date[10] != 'T') fail("the ISO date's form");
        break;
      }
      case ColumnKind::event:
        if (fields[k] != cleaned(row.event, true)) fail("CSV: the event does not read back");
        if (row.event.empty()) {
          if (json.compare(at, 4, "null") != 0) fail("JSON: no event is not null");
          at += 4;
        } else if (json_string(json, at) != cleaned(row.event, false)) {
          fail("JSON: the event does not read back");
        }
        break;
      case ColumnKind::number:
        check_number(fields[k], column.value(row), "CSV: a number does not read back");
        check_number(json_value, column.value(row), "JSON: a number does not read back");
        break;
    }
  }
  if (at + 1 != json.size()) fail("JSON: text after the last value");
  return 0;
}
