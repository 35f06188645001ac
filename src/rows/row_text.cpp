#include "rows/row_text.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>

#include "time/calendar.h"

namespace mpeph::rows {
namespace {

constexpr std::string_view kReplacement = "\xef\xbf\xbd";  // U+FFFD in UTF-8
constexpr double kMillisecondsPerDay = 86400000.0;
constexpr std::int64_t kMillisecondsPerHour = 3600000;
constexpr std::int64_t kMillisecondsPerMinute = 60000;
constexpr std::int64_t kMillisecondsPerSecond = 1000;

// The number of bytes of the well-formed UTF-8 character at text[i], 0 when
// the byte starts none (the ranges of the Unicode Standard's table of
// well-formed byte sequences: no overlong form, no surrogate, nothing past
// U+10FFFF).
std::size_t character_length(std::string_view text, std::size_t i) {
  const auto byte = [&text](std::size_t k) {
    return k < text.size() ? static_cast<unsigned char>(text[k]) : 0u;
  };
  const unsigned lead = byte(i);
  if (lead < 0x80) return 1;
  const auto within = [](unsigned b, unsigned low, unsigned high) { return b >= low && b <= high; };
  // The second byte's range for each lead; the later bytes are 80..BF.
  unsigned low = 0x80;
  unsigned high = 0xbf;
  std::size_t length = 0;
  if (within(lead, 0xc2, 0xdf)) {
    length = 2;
  } else if (within(lead, 0xe0, 0xef)) {
    length = 3;
    if (lead == 0xe0) low = 0xa0;
    if (lead == 0xed) high = 0x9f;
  } else if (within(lead, 0xf0, 0xf4)) {
    length = 4;
    if (lead == 0xf0) low = 0x90;
    if (lead == 0xf4) high = 0x8f;
  } else {
    return 0;
  }
  if (!within(byte(i + 1), low, high)) return 0;
  for (std::size_t k = 2; k < length; ++k) {
    if (!within(byte(i + k), 0x80, 0xbf)) return 0;
  }
  return length;
}

// Calls take(piece) for each piece of text: a well-formed character as it
// is, or U+FFFD for a byte that starts none.
template <class Take>
void for_each_character(std::string_view text, Take take) {
  for (std::size_t i = 0; i < text.size();) {
    const std::size_t length = character_length(text, i);
    if (length == 0) {
      take(kReplacement);
      ++i;
    } else {
      take(text.substr(i, length));
      i += length;
    }
  }
}

void append_integer(std::string& out, std::int64_t value, int digits) {
  std::array<char, 24> text{};
  const auto result = std::to_chars(text.data(), text.data() + text.size(), value);
  const auto length = static_cast<int>(result.ptr - text.data());
  for (int k = length; k < digits; ++k) out.push_back('0');
  out.append(text.data(), result.ptr);
}

// What a column's cell of the row holds; value gets the number (or the
// Julian Date of a date).
enum class Cell { name, date, number, event, none };

Cell cell_of(const Column& column, const FullRow& row, double& value) {
  if (column.kind == ColumnKind::name) return Cell::name;
  if (column.kind == ColumnKind::event) return row.event.empty() ? Cell::none : Cell::event;
  const std::optional<double> given = column.value ? column.value(row) : std::nullopt;
  if (!given || !std::isfinite(*given)) return Cell::none;
  value = *given;
  return column.kind == ColumnKind::date ? Cell::date : Cell::number;
}

}  // namespace

void append_number(std::string& out, double x) {
  if (!std::isfinite(x)) return;
  std::array<char, 32> text{};
  const auto result = std::to_chars(text.data(), text.data() + text.size(), x);
  out.append(text.data(), result.ptr);
}

DateParts date_parts(double jd) {
  // Whole days from the noon of JD 0, and the milliseconds since midnight.
  const double shifted = jd + 0.5;
  double day = std::floor(shifted);
  auto ms = static_cast<std::int64_t>(std::round((shifted - day) * kMillisecondsPerDay));
  if (ms >= static_cast<std::int64_t>(kMillisecondsPerDay)) {
    day = day + 1.0;
    ms = 0;
  }
  // The calendar date of that day's noon, well away from the day's ends.
  const time::CalendarDate date = time::jd_to_calendar(day);
  return DateParts{date.year, date.month, static_cast<std::int32_t>(std::floor(date.day)), ms};
}

namespace {

// "YYYY-MM-DDT" and "HH:MM:SS.sss", the two parts of the ISO text.
void append_day(std::string& out, const DateParts& date) {
  append_integer(out, date.year, 4);
  out.push_back('-');
  append_integer(out, date.month, 2);
  out.push_back('-');
  append_integer(out, date.day, 2);
  out.push_back('T');
}

void append_time_of_day(std::string& out, std::int64_t ms) {
  append_integer(out, ms / kMillisecondsPerHour, 2);
  out.push_back(':');
  append_integer(out, ms % kMillisecondsPerHour / kMillisecondsPerMinute, 2);
  out.push_back(':');
  append_integer(out, ms % kMillisecondsPerMinute / kMillisecondsPerSecond, 2);
  out.push_back('.');
  append_integer(out, ms % kMillisecondsPerSecond, 3);
}

}  // namespace

void append_iso_date(std::string& out, double jd) {
  const DateParts date = date_parts(jd);
  append_day(out, date);
  append_time_of_day(out, date.milliseconds);
}

std::string_view shown_name(std::string_view name) {
  while (!name.empty() && name.back() == ' ') name.remove_suffix(1);
  return name;
}

void append_csv_text(std::string& out, std::string_view text) {
  std::string field;
  bool quote = false;
  for_each_character(text, [&field, &quote](std::string_view piece) {
    if (piece.size() == 1) {
      const char c = piece[0];
      if (c == '\0') {
        field += kReplacement;
        return;
      }
      if (c == ',' || c == '"' || c == '\r' || c == '\n') quote = true;
      if (c == '"') field.push_back('"');
    }
    field += piece;
  });
  if (quote) out.push_back('"');
  out += field;
  if (quote) out.push_back('"');
}

void append_json_text(std::string& out, std::string_view text) {
  static constexpr std::string_view kHex = "0123456789abcdef";
  out.push_back('"');
  for_each_character(text, [&out](std::string_view piece) {
    const auto c = static_cast<unsigned char>(piece[0]);
    if (piece.size() > 1 || (c >= 0x20 && c != '"' && c != '\\' && c != 0x7f)) {
      out += piece;
    } else if (c == '"' || c == '\\') {
      out.push_back('\\');
      out.push_back(static_cast<char>(c));
    } else {
      out += "\\u00";
      out.push_back(kHex[c >> 4]);
      out.push_back(kHex[c & 0xf]);
    }
  });
  out.push_back('"');
}

void append_csv_header(std::string& out, std::span<const Column> columns) {
  bool first = true;
  for (const Column& column : columns) {
    if (!first) out.push_back(',');
    first = false;
    append_csv_text(out, column.key);
  }
}

RowWriter::RowWriter(Format format, std::span<const Column> columns, std::string_view name)
    : format_(format), columns_(columns.begin(), columns.end()) {
  if (format_ == Format::json) {
    append_json_text(name_cell_, name);
    for (std::size_t k = 0; k < columns_.size(); ++k) {
      std::string key(1, k == 0 ? '{' : ',');
      append_json_text(key, columns_[k].key);
      key.push_back(':');
      json_keys_.push_back(std::move(key));
    }
  } else {
    append_csv_text(name_cell_, name);
  }
}

void RowWriter::append_header(std::string& out) const {
  if (format_ == Format::csv) append_csv_header(out, columns_);
}

void RowWriter::append_date(std::string& out, double jd) {
  const double shifted = jd + 0.5;
  const double day = std::floor(shifted);
  const auto ms = static_cast<std::int64_t>(std::round((shifted - day) * kMillisecondsPerDay));
  if (ms >= static_cast<std::int64_t>(kMillisecondsPerDay) || day != day_of_date_) {
    // A new day (or one a rounding short of the next): its date afresh.
    const DateParts date = date_parts(jd);
    date_of_day_.clear();
    append_day(date_of_day_, date);
    day_of_date_ = ms >= static_cast<std::int64_t>(kMillisecondsPerDay) ? -1.0 : day;
    out += date_of_day_;
    append_time_of_day(out, date.milliseconds);
    return;
  }
  out += date_of_day_;
  append_time_of_day(out, ms);
}

void RowWriter::append_row(std::string& out, const FullRow& row) {
  const bool json = format_ == Format::json;
  for (std::size_t k = 0; k < columns_.size(); ++k) {
    const Column& column = columns_[k];
    if (json) {
      out += json_keys_[k];
    } else if (k > 0) {
      out.push_back(',');
    }
    double value = 0.0;
    switch (cell_of(column, row, value)) {
      case Cell::name:
        out += name_cell_;
        break;
      case Cell::date:
        if (json) out.push_back('"');
        append_date(out, value);
        if (json) out.push_back('"');
        break;
      case Cell::number:
        append_number(out, value);
        break;
      case Cell::event:
        if (json) {
          append_json_text(out, row.event);
        } else {
          append_csv_text(out, row.event);
        }
        break;
      case Cell::none:
        if (json) out += "null";
        break;
    }
  }
  if (json && columns_.empty()) out.push_back('{');
  if (json) out.push_back('}');
}

void append_csv_row(std::string& out, const FullRow& row, std::string_view name,
                    std::span<const Column> columns) {
  RowWriter(Format::csv, columns, name).append_row(out, row);
}

void append_json_row(std::string& out, const FullRow& row, std::string_view name,
                     std::span<const Column> columns) {
  RowWriter(Format::json, columns, name).append_row(out, row);
}

}  // namespace mpeph::rows
