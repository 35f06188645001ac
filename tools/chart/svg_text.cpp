/*
 * Formats numbers, times and dates, and appends SVG elements to a string that the caller owns.
 * Coordinates go through number, and the content of a text element through escaped, which relies
 * on utf8_length to decide which bytes may pass. Anchors and attributes are written as given, so
 * the caller must pass them as valid markup. Dates are built by date_label, which calls
 * time_of_day for the fraction of the day.
 */
#include "chart/svg_text.h"

#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>

namespace mpeph::chart {
namespace {

constexpr double kHoursPerDay = 24.0;
constexpr double kMinutesPerDay = 1440.0;
constexpr double kHourTolerance = 0.25;  // hours: the 0.01 day of the table, rounded up

constexpr std::array<std::string_view, 12> kMonthNames = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                          "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

// U+FFFD, the replacement character, in UTF-8.
constexpr std::string_view kReplacement = "\xef\xbf\xbd";

// The bounds check lets utf8_length look ahead in a sequence cut off by the end of the text.
bool continuation(std::string_view text, std::size_t i) {
  return i < text.size() && (static_cast<unsigned char>(text[i]) & 0xc0) == 0x80;
}

// The length of the character at text[i] when it is well-formed UTF-8 and
// allowed in XML text and shown as text: 0 for a byte that starts no such
// character (a stray or cut sequence, an overlong form, a surrogate, a
// control character of C0 or C1, DEL, U+FFFE and U+FFFF).
std::size_t utf8_length(std::string_view text, std::size_t i) {
  // Plain char may be signed, and a byte such as 0xe2 would then compare as below 0x80. The index
  // must lie inside the text.
  const auto lead = static_cast<unsigned char>(text[i]);
  if (lead < 0x80) return lead >= 0x20 && lead != 0x7f ? 1 : 0;
  std::size_t length = 0;
  std::uint32_t code = 0;
  std::uint32_t least = 0;  // the smallest code point of that length
  if ((lead & 0xe0) == 0xc0) {
    length = 2, code = lead & 0x1fu, least = 0x80;
  } else if ((lead & 0xf0) == 0xe0) {
    length = 3, code = lead & 0x0fu, least = 0x800;
  } else if ((lead & 0xf8) == 0xf0) {
    length = 4, code = lead & 0x07u, least = 0x10000;
  } else {
    // A continuation byte without a lead, or a byte from 0xf8 up.
    return 0;
  }
  for (std::size_t k = 1; k < length; ++k) {
    if (!continuation(text, i + k)) return 0;
    // Each further byte adds six bits: 0xce 0xb1 gives 0x0e, then 0x0e << 6 | 0x31 = 0x3b1, the
    // letter alpha.
    code = code << 6 | (static_cast<unsigned char>(text[i + k]) & 0x3fu);
  }
  const bool c1 = code >= 0x80 && code <= 0x9f;
  const bool surrogate = code >= 0xd800 && code <= 0xdfff;
  // 0xc0 0xaf decodes to 0x2f, below the least value 0x80 for two bytes, and is refused as
  // overlong.
  if (code < least || code > 0x10ffff || c1 || surrogate || code == 0xfffe || code == 0xffff) {
    return 0;
  }
  return length;
}

}  // namespace

std::string number(double x) {
  char text[32];
  std::snprintf(text, sizeof text, "%.2f", x);
  std::string out = text;
  // A small negative such as -0.004 rounds to "-0.00"; zero is to have one spelling.
  if (out == "-0.00") out = "0.00";
  return out;
}

std::string escaped(std::string_view text) {
  std::string out;
  for (std::size_t i = 0; i < text.size();) {
    const std::size_t length = utf8_length(text, i);
    if (length == 0) {
      out += kReplacement;
      // Only one byte is skipped, so reading picks up again at the next good character: 0xe2 0x82
      // 'A' gives two replacement characters and then the A.
      ++i;
      continue;
    }
    if (length > 1) {
      out.append(text.substr(i, length));
      i += length;
      continue;
    }
    const char c = text[i++];
    switch (c) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '"':
        out += "&quot;";
        break;
      case '\'':
        out += "&apos;";
        break;
      default:
        out += c;
    }
  }
  return out;
}

std::string printable(std::string_view text) {
  std::string out(text);
  for (char& c : out) {
    if (static_cast<unsigned char>(c) < 0x20 || static_cast<unsigned char>(c) >= 0x7f) c = '?';
  }
  return out;
}

std::string time_of_day(double fraction) {
  // The table gives the day to 0.01 (a quarter of an hour): a time within
  // that of a whole hour is written as the hour.
  const double hours = fraction * kHoursPerDay;
  const double whole = std::round(hours);
  // 0.54 of a day is 12.96 hours and gives "13h"; 0.1 is 2.4 hours, too far from 2, and gives
  // "2h24m". The second test prevents "24h": 0.99 is 23.76 hours and gives "23h46m".
  if (std::fabs(hours - whole) < kHourTolerance && whole < kHoursPerDay) {
    return std::to_string(static_cast<int>(whole)) + "h";
  }
  // Rounding to whole minutes before the split keeps the minutes part below 60.
  const int minutes = static_cast<int>(std::lround(fraction * kMinutesPerDay));
  char text[16];
  std::snprintf(text, sizeof text, "%dh%02dm", minutes / 60, minutes % 60);
  return text;
}

std::string date_label(int year, int month, double day, bool with_year) {
  const double whole = std::floor(day);
  // The range check comes before the index, so a month outside 1 to 12 shows as "?".
  const std::string_view name = month >= 1 && month <= 12 ? kMonthNames[month - 1] : "?";
  std::string text;
  if (with_year) {
    text += std::to_string(year);
    text += ' ';
  }
  text += name;
  text += ' ';
  text += std::to_string(static_cast<int>(whole));
  // Half of the table's step of 0.01 day; a smaller remainder, such as one left by floating-point
  // subtraction, gets no time.
  if (day - whole >= 0.005) {
    text += ' ';
    text += time_of_day(day - whole);
  }
  return text;
}

std::string date_label(const TableRow& row, bool with_year) {
  return date_label(row.year, row.month, row.day, with_year);
}

void append_text(std::string& svg, const Pixel& at, std::string_view anchor, double font,
                 std::string_view content, std::string_view attributes) {
  svg += "<text x=\"";
  svg += number(at.x);
  svg += "\" y=\"";
  svg += number(at.y);
  svg += "\" font-size=\"";
  svg += number(font);
  svg += "\" text-anchor=\"";
  svg += anchor;
  svg += '"';
  if (!attributes.empty()) {
    svg += ' ';
    svg += attributes;
  }
  svg += '>';
  // Callers pass plain text: content escaped beforehand would be escaped twice, "&amp;" becoming
  // "&amp;amp;".
  svg += escaped(content);
  svg += "</text>\n";
}

void append_line(std::string& svg, const Pixel& from, const Pixel& to,
                 std::string_view attributes) {
  svg += "<line x1=\"";
  svg += number(from.x);
  svg += "\" y1=\"";
  svg += number(from.y);
  svg += "\" x2=\"";
  svg += number(to.x);
  svg += "\" y2=\"";
  svg += number(to.y);
  svg += "\" ";
  svg += attributes;
  svg += "/>\n";
}

std::string points_attribute(const std::vector<Pixel>& points) {
  std::string out;
  for (const Pixel& p : points) {
    // The blank goes before every point but the first, and no points give an empty string.
    if (!out.empty()) out += ' ';
    out += number(p.x);
    out += ',';
    out += number(p.y);
  }
  return out;
}

void append_polyline(std::string& svg, const std::vector<Pixel>& points,
                     std::string_view attributes) {
  svg += "<polyline points=\"";
  svg += points_attribute(points);
  svg += "\" ";
  svg += attributes;
  svg += "/>\n";
}

}  // namespace mpeph::chart
