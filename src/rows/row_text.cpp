#include "rows/row_text.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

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

// Room for any double's shortest text ("-1.2345678901234567e-308" is 24).
constexpr std::size_t kNumberRoom = 32;
// An integer's text of this many digits or fewer is a double's shortest
// text as well: its scientific form ("1e+04", "1.95e+03") is never shorter,
// and a tie goes to the fixed form.
constexpr double kShortIntegerBound = 1e5;

// The shortest text of the finite x that reads back as x, as std::to_chars
// of the double gives it, at out; the end of the text.  A whole number of
// five digits or fewer (the equinox) takes the integer conversion, which
// gives the same text at a small part of the cost; -0 keeps its sign.
inline char* write_number(char* out, double x) {
  if (x > -kShortIntegerBound && x < kShortIntegerBound) {
    const auto whole = static_cast<std::int32_t>(x);
    if (static_cast<double>(whole) == x && (whole != 0 || !std::signbit(x))) {
      return std::to_chars(out, out + kNumberRoom, whole).ptr;
    }
  }
  return std::to_chars(out, out + kNumberRoom, x).ptr;
}

// "00" to "99", two characters each.
constexpr auto kTwoDigits = [] {
  std::array<char, 200> digits{};
  for (int k = 0; k < 100; ++k) {
    digits[static_cast<std::size_t>(2 * k)] = static_cast<char>('0' + k / 10);
    digits[static_cast<std::size_t>(2 * k + 1)] = static_cast<char>('0' + k % 10);
  }
  return digits;
}();

char* write_two_digits(char* out, std::int64_t value) {
  const char* digits = kTwoDigits.data() + 2 * value;
  out[0] = digits[0];
  out[1] = digits[1];
  return out + 2;
}

// The size of the pieces the constant texts of a row are copied in.
constexpr std::size_t kLeadChunk = 16;

// Room for a date's text and its quotes: the day's three fields of up to 11
// characters each, their separators and the time of day.
constexpr std::size_t kDateRoom = 64;

// "HH:MM:SS.sss" of ms milliseconds since midnight (0 to 86399999).
constexpr std::size_t kTimeOfDayLength = 12;
char* write_time_of_day(char* out, std::int64_t ms) {
  out = write_two_digits(out, ms / kMillisecondsPerHour);
  *out++ = ':';
  out = write_two_digits(out, ms % kMillisecondsPerHour / kMillisecondsPerMinute);
  *out++ = ':';
  out = write_two_digits(out, ms % kMillisecondsPerMinute / kMillisecondsPerSecond);
  *out++ = '.';
  const std::int64_t fraction = ms % kMillisecondsPerSecond;
  *out++ = static_cast<char>('0' + fraction / 100);
  return write_two_digits(out, fraction % 100);
}

// The constant texts of a row are short (a comma; a JSON key), so they are
// copied in chunks of a fixed size, which the compiler does in a move or
// two: the writer's texts and its buffer have a chunk's room past their ends.
char* write_lead(char* out, const char* from, std::size_t size) {
  for (std::size_t done = 0; done < size; done += kLeadChunk) {
    std::memcpy(out + done, from + done, kLeadChunk);
  }
  return out + size;
}

char* write_text(char* out, std::string_view text) {
  std::memcpy(out, text.data(), text.size());
  return out + text.size();
}

}  // namespace

void append_number(std::string& out, double x) {
  if (!std::isfinite(x)) return;
  std::array<char, kNumberRoom> text;
  out.append(text.data(), write_number(text.data(), x));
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
  std::array<char, kTimeOfDayLength> text{};
  out.append(text.data(), write_time_of_day(text.data(), ms));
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
  const bool json = format_ == Format::json;
  std::string name_cell;
  if (json) {
    append_json_text(name_cell, name);
  } else {
    append_csv_text(name_cell, name);
  }
  // The constant text before each value gathers the separators, the keys
  // and the names since the value before it.
  std::string lead;
  std::size_t room = 0;
  for (std::size_t k = 0; k < columns_.size(); ++k) {
    const Column& column = columns_[k];
    if (json) {
      lead.push_back(k == 0 ? '{' : ',');
      append_json_text(lead, column.key);
      lead.push_back(':');
    } else if (k > 0) {
      lead.push_back(',');
    }
    if (column.kind == ColumnKind::name) {
      lead += name_cell;
      continue;
    }
    cells_.push_back({column.kind, column.value, leads_.size(), leads_.size() + lead.size()});
    leads_ += lead;
    lead.clear();
    room += column.kind == ColumnKind::date ? kDateRoom : kNumberRoom;
  }
  if (json && columns_.empty()) lead.push_back('{');
  if (json) lead.push_back('}');
  tail_begin_ = leads_.size();
  leads_ += lead;
  buffer_.resize(leads_.size() + room + kLeadChunk);
  leads_.append(kLeadChunk, '\0');
}

void RowWriter::append_header(std::string& out) const {
  if (format_ == Format::csv) append_csv_header(out, columns_);
}

char* RowWriter::write_date(char* out, double jd) {
  const double shifted = jd + 0.5;
  const double day = std::floor(shifted);
  std::int64_t ms = static_cast<std::int64_t>(std::round((shifted - day) * kMillisecondsPerDay));
  if (ms >= static_cast<std::int64_t>(kMillisecondsPerDay) || day != day_of_date_) {
    // A new day (or one a rounding short of the next): its date afresh.
    const DateParts date = date_parts(jd);
    date_of_day_.clear();
    append_day(date_of_day_, date);
    day_text_size_ = date_of_day_.size();
    date_of_day_.append(kLeadChunk, '\0');
    day_of_date_ = ms >= static_cast<std::int64_t>(kMillisecondsPerDay)
                       ? std::numeric_limits<double>::quiet_NaN()
                       : day;
    ms = date.milliseconds;
  }
  return write_time_of_day(write_lead(out, date_of_day_.data(), day_text_size_), ms);
}

template <bool kJson>
void RowWriter::write_cells(std::string& line, const FullRow& row) {
  const char* const leads = leads_.data();
  char* const begin = buffer_.data();
  char* out = begin;
  for (const ValueCell& cell : cells_) {
    out = write_lead(out, leads + cell.lead_begin, cell.lead_end - cell.lead_begin);
    if (cell.kind == ColumnKind::event) {
      // A text of the row's own: what the buffer holds goes to the line,
      // then the text as its format writes it.
      if (row.event.empty()) {
        if (kJson) out = write_text(out, "null");
        continue;
      }
      line.append(begin, out);
      out = begin;
      if (kJson) {
        append_json_text(line, row.event);
      } else {
        append_csv_text(line, row.event);
      }
      continue;
    }
    const std::optional<double> value = cell.value ? cell.value(row) : std::nullopt;
    if (!value || !std::isfinite(*value)) {
      if (kJson) out = write_text(out, "null");
    } else if (cell.kind == ColumnKind::date) {
      if (kJson) *out++ = '"';
      out = write_date(out, *value);
      if (kJson) *out++ = '"';
    } else {
      out = write_number(out, *value);
    }
  }
  out = write_lead(out, leads + tail_begin_, leads_.size() - kLeadChunk - tail_begin_);
  line.append(begin, out);
}

void RowWriter::append_row(std::string& out, const FullRow& row) {
  if (format_ == Format::json) {
    write_cells<true>(out, row);
  } else {
    write_cells<false>(out, row);
  }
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
