// The A, I and F readers.
#include "fields/field_read.h"

#include <charconv>
#include <cstring>

namespace mpeph::fields::detail {
namespace {

// Characters an I field may collect, and an F field's number text may hold
// before a further character arrives.
constexpr std::size_t kMaxIntegerText = 36;
constexpr std::size_t kMaxNumberText = 40;
// A character may add two to the number text ("E" and a sign, or "0" and the
// character), and the end of the field one more "0".
constexpr std::size_t kNumberTextRoom = kMaxNumberText + 3;

constexpr int kDecimalRadix = 10;
constexpr int kMinRadix = 2;
constexpr int kMaxRadix = 36;
constexpr int kLettersStartAt = 10;  // the digit value of "A"
constexpr char kRadixMark = '#';
// One beyond the largest 32-bit magnitude (that of -2^31).
constexpr std::int64_t kMagnitudeLimit = std::int64_t{1} << 31;
// Exponents beyond this bound give an overflow or zero whatever the 40 digits.
constexpr int kExponentBound = 100000;
// Room for "-", the digits and point, "e" and the exponent.
constexpr std::size_t kExponentRoom = 16;
constexpr std::size_t kCanonicalRoom = kNumberTextRoom + kExponentRoom;

bool is_blank(char c) { return c == ' ' || c == '\t'; }

enum class NumericChar { character, dropped, field_end };

// The next character of a numeric field ending at field_end: a blank or TAB
// is a zero while blanks count as zeros and is dropped otherwise; a comma
// ends the value, and the field still keeps its full width.
NumericChar next_numeric_char(FieldCursor& cursor, std::size_t field_end, char& c) {
  c = cursor.take();
  if (is_blank(c)) {
    if (!cursor.blanks_are_zeros) return NumericChar::dropped;
    c = '0';
  } else if (c == ',') {
    cursor.position = field_end;
    return NumericChar::field_end;
  }
  return NumericChar::character;
}

bool is_digit(char c) { return c >= '0' && c <= '9'; }
bool is_exponent_letter(char c) { return c == 'E' || c == 'e' || c == 'D' || c == 'd'; }

// The value of a digit in radices up to 36 ("A" or "a" is 10), or -1.
int digit_value(char c) {
  if (is_digit(c)) return c - '0';
  if (c >= 'A' && c <= 'Z') return c - 'A' + kLettersStartAt;
  if (c >= 'a' && c <= 'z') return c - 'a' + kLettersStartAt;
  return -1;
}

// The value of a non-empty digit string in `radix`, if it is at most limit.
bool digits_value(std::string_view digits, int radix, std::int64_t limit, std::int64_t& value) {
  if (digits.empty()) return false;
  value = 0;
  for (char c : digits) {
    const int v = digit_value(c);
    if (v < 0 || v >= radix) return false;
    value = value * radix + v;
    if (value > limit) return false;
  }
  return true;
}

// The collected text of an I field: [sign] digits, or [sign] radix#digits.
FieldStatus integer_text_value(std::string_view text, std::int32_t& value) {
  const bool negative = text.front() == '-';
  if (text.front() == '+' || text.front() == '-') text.remove_prefix(1);
  std::int64_t radix = kDecimalRadix;
  const std::size_t mark = text.find(kRadixMark);
  if (mark != std::string_view::npos) {
    if (!digits_value(text.substr(0, mark), kDecimalRadix, kMaxRadix, radix) || radix < kMinRadix) {
      return FieldStatus::error(kBadIntegerText);
    }
    text.remove_prefix(mark + 1);
  }
  std::int64_t magnitude = 0;
  if (!digits_value(text, static_cast<int>(radix), kMagnitudeLimit, magnitude) ||
      (!negative && magnitude == kMagnitudeLimit)) {
    return FieldStatus::error(kBadIntegerText);
  }
  value = static_cast<std::int32_t>(negative ? -magnitude : magnitude);
  return FieldStatus::success();
}

// The parts of an F field's number text.
struct NumberText {
  bool negative = false;
  std::string_view mantissa;  // digits with at most one point
  int exponent = 0;           // bounded by ±kExponentBound
};

bool parse_exponent(std::string_view text, int& exponent) {
  bool negative = false;
  if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
    negative = text.front() == '-';
    text.remove_prefix(1);
  }
  if (text.empty()) return false;
  int magnitude = 0;
  for (char c : text) {
    if (!is_digit(c)) return false;
    if (magnitude < kExponentBound) magnitude = magnitude * kDecimalRadix + (c - '0');
  }
  exponent = negative ? -magnitude : magnitude;
  return true;
}

// Splits [sign] digits[.digits] [E|D [sign] digits]; false when the text has another form.
bool parse_number_text(std::string_view text, NumberText& number) {
  if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
    number.negative = text.front() == '-';
    text.remove_prefix(1);
  }
  std::size_t end = 0;
  int digits = 0;
  int points = 0;
  for (; end < text.size() && (is_digit(text[end]) || text[end] == '.'); ++end) {
    (text[end] == '.' ? points : digits) += 1;
  }
  if (digits == 0 || points > 1) return false;
  number.mantissa = text.substr(0, end);
  if (end == text.size()) return true;
  if (!is_exponent_letter(text[end])) return false;
  return parse_exponent(text.substr(end + 1), number.exponent);
}

// The decimal exponent of the leading digit of a mantissa (1 for "5.",
// 0 for ".5"), or nothing for a mantissa of zeros.
bool leading_digit_order(std::string_view mantissa, int& order) {
  const std::size_t first = mantissa.find_first_of("123456789");
  if (first == std::string_view::npos) return false;
  std::size_t point = mantissa.find('.');
  if (point == std::string_view::npos) point = mantissa.size();
  order = first < point ? static_cast<int>(point - first) : static_cast<int>(point - first) + 1;
  return true;
}

// The nearest double to the number text times 10^-scale.
FieldStatus number_text_value(std::string_view text, int scale, double& value) {
  NumberText number;
  if (!parse_number_text(text, number)) return FieldStatus::error(kBadRealText);
  const int exponent = number.exponent - scale;
  char canonical[kCanonicalRoom];
  char* p = canonical;
  if (number.negative) *p++ = '-';
  std::memcpy(p, number.mantissa.data(), number.mantissa.size());
  p += number.mantissa.size();
  *p++ = 'e';
  p = std::to_chars(p, canonical + sizeof canonical, exponent).ptr;
  const std::from_chars_result result = std::from_chars(canonical, p, value);
  if (result.ec == std::errc::result_out_of_range) {
    int order = 0;
    leading_digit_order(number.mantissa, order);
    if (order + exponent > 0) return FieldStatus::error(kBadRealText);  // too large for a double
    value = number.negative ? -0.0 : 0.0;                               // below the least subnormal
    return FieldStatus::success();
  }
  if (result.ec != std::errc{} || result.ptr != p) return FieldStatus::error(kBadRealText);
  return FieldStatus::success();
}

}  // namespace

void read_text(FieldCursor& cursor, std::size_t width, char* dest, std::size_t length) {
  if (width >= length) {
    const std::size_t dropped = width - length;
    for (std::size_t i = 0; i < width; ++i) {
      const char c = cursor.take();
      if (i >= dropped) dest[i - dropped] = c;
    }
    return;
  }
  for (std::size_t i = 0; i < width; ++i) dest[i] = cursor.take();
  std::memset(dest + width, ' ', length - width);
}

FieldStatus read_integer(FieldCursor& cursor, std::size_t width, std::int32_t& value) {
  char text[kMaxIntegerText];
  std::size_t length = 0;
  const std::size_t field_end = cursor.position + width;
  for (std::size_t i = 0; i < width; ++i) {
    char c = 0;
    const NumericChar kind = next_numeric_char(cursor, field_end, c);
    if (kind == NumericChar::dropped) continue;
    if (kind == NumericChar::field_end) break;
    if (c == '0' && length == 0) continue;
    if (length == kMaxIntegerText) return FieldStatus::error(kFieldTooLong);
    text[length++] = c;
  }
  if (length == 0) {
    value = 0;
    return FieldStatus::success();
  }
  return integer_text_value(std::string_view(text, length), value);
}

FieldStatus read_real(FieldCursor& cursor, std::size_t width, int decimals, double& value) {
  char text[kNumberTextRoom];
  std::size_t length = 0;
  bool leading = true;
  bool point_seen = false;
  const std::size_t field_end = cursor.position + width;
  for (std::size_t i = 0; i < width; ++i) {
    char c = 0;
    const NumericChar kind = next_numeric_char(cursor, field_end, c);
    if (kind == NumericChar::dropped) continue;
    if (kind == NumericChar::field_end) break;
    if (c == '0' && leading) continue;
    if (length >= kMaxNumberText) return FieldStatus::error(kFieldTooLong);
    if (c == '+' || c == '-') {
      if (!leading) {  // a sign after digits begins the exponent: 1.5-3 is 1.5E-3
        text[length++] = 'E';
        leading = true;
      }
      text[length++] = c;
      continue;
    }
    if (leading) text[length++] = '0';
    leading = is_exponent_letter(c);
    point_seen = point_seen || c == '.';
    text[length++] = c;
  }
  if (leading) text[length++] = '0';
  return number_text_value(std::string_view(text, length), point_seen ? 0 : decimals, value);
}

}  // namespace mpeph::fields::detail
