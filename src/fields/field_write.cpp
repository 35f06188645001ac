// The A, I and F editors.
#include "fields/field_write.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstring>

#include "fields/field_digits.h"
#include "fields/format.h"

namespace mpeph::fields {
namespace {

constexpr char kOverflowMark = '*';
// The first discarded digit from which the kept digits are rounded up.
constexpr char kRoundUpDigit = '5';
constexpr std::int64_t kDecimalBase = 10;
// Digits of the largest 32-bit magnitude, 2147483648.
constexpr int kMaxIntegerDigits = 10;

// The texts of values that are not numbers; the first character of each
// ("1" in the stored form) is written as an asterisk.
constexpr std::string_view kNotANumberText = "*#NAN";
constexpr std::string_view kIndefiniteText = "*#IND";
constexpr std::string_view kInfinityText = "*#INF";
// The value that invalid operations produce: sign set, quiet, no payload.
constexpr std::uint64_t kIndefiniteBits = 0xFFF8000000000000;

void fill(std::span<char> field, char c) { std::fill(field.begin(), field.end(), c); }

// Writes the text right-justified, or asterisks when it is wider than field.
void right_justify(std::span<char> field, std::string_view text) {
  if (text.size() > field.size()) {
    fill(field, kOverflowMark);
    return;
  }
  const std::size_t blanks = field.size() - text.size();
  fill(field.first(blanks), ' ');
  std::memcpy(field.data() + blanks, text.data(), text.size());
}

void edit_not_finite(std::span<char> field, double x) {
  std::string_view text = kInfinityText;
  if (std::isnan(x)) {
    text = std::bit_cast<std::uint64_t>(x) == kIndefiniteBits ? kIndefiniteText : kNotANumberText;
  }
  const std::size_t shown = std::min(field.size(), text.size());
  std::memcpy(field.data(), text.data(), shown);
  fill(field.subspan(shown), kOverflowMark);
}

// Rounds the digits half up to the k = decimals + E digits that reach the
// field; trailing zeros of a rounded result are removed.
void round_to_field(DecimalDigits& d, int decimals) {
  const int kept = decimals + d.exponent;
  if (kept < 0) {
    d.length = 0;
    return;
  }
  if (kept >= d.length) return;
  const bool up = d.digits[kept] >= kRoundUpDigit;
  d.length = kept;
  if (up) {
    int i = kept - 1;
    while (i >= 0 && d.digits[i] == '9') --i;
    if (i < 0) {  // nines only, or nothing kept
      d.digits[0] = '1';
      d.length = 1;
      d.exponent += 1;
    } else {
      d.digits[i] += 1;
      d.length = i + 1;  // the nines after it became zeros
    }
  }
  while (d.length > 0 && d.digits[d.length - 1] == '0') --d.length;
}

// The digits at the nint + decimals digit positions: `lead` zeros, D, zeros.
char digit_at(const DecimalDigits& d, int lead, int place) {
  const int index = place - lead;
  return index >= 0 && index < d.length ? d.digits[index] : '0';
}

// The largest count of kept digits (decimals + E) the integer route takes:
// 16 digits times 10^2 stays below 2^64.
constexpr int kMaxKeptDigits = 18;
constexpr int kSixteen = 16;
constexpr std::uint64_t kTen = 10;

static_assert(kPowersOfTen.size() > kMaxKeptDigits);

// Fw.d from the sixteen digits held as one integer N with E: the field shows
// q = N / 10^(16 - k) rounded half up on the first discarded digit (k =
// decimals + E digits kept), with the point `decimals` places from its
// right; this is what rounding the digit string and placing it gives, done
// in integers.  False when x lies outside the route; nothing is written then.
bool edit_real_by_integer(std::span<char> field, double x, int decimals) {
  detail::SixteenDigitInteger d;
  if (!detail::sixteen_digit_integer(std::fabs(x), d)) return false;
  const int kept = decimals + d.exponent;
  // The whole part is found through 10^decimals, which the table must hold.
  if (decimals > kMaxKeptDigits || kept < 0 || kept > kMaxKeptDigits) return false;
  std::uint64_t q = 0;
  if (kept >= kSixteen) {
    q = d.digits * kPowersOfTen[static_cast<std::size_t>(kept - kSixteen)];
  } else {
    const std::uint64_t unit = kPowersOfTen[static_cast<std::size_t>(kSixteen - kept)];
    q = d.digits / unit;
    if (d.digits % unit >= (unit / kTen) * (kRoundUpDigit - '0')) q = q + 1;
  }
  const bool negative = std::signbit(x) && q != 0;  // a value that rounds to zero has no sign
  // The whole part's digits: those of q / 10^decimals, at least one when
  // there are no decimals.
  const std::uint64_t whole_value = q / kPowersOfTen[static_cast<std::size_t>(decimals)];
  int whole = 0;
  while (whole < kMaxKeptDigits && whole_value >= kPowersOfTen[static_cast<std::size_t>(whole)])
    ++whole;
  if (whole == 0 && decimals == 0) whole = 1;
  const std::size_t text_length = (negative ? 1u : 0u) + static_cast<std::size_t>(whole) + 1 +
                                  static_cast<std::size_t>(decimals);
  if (text_length > field.size()) {
    fill(field, kOverflowMark);
    return true;
  }
  char* p = field.data();
  char* const end = p + field.size();
  char* const first = end - text_length;
  while (p < first) *p++ = ' ';
  if (negative) *p++ = '-';
  // The digits from the last one back, the point `decimals` from the right.
  char* out = end;
  for (int place = 0; place < decimals; ++place) {
    *--out = static_cast<char>('0' + q % kTen);
    q /= kTen;
  }
  *--out = '.';
  for (int place = 0; place < whole; ++place) {
    *--out = static_cast<char>('0' + q % kTen);
    q /= kTen;
  }
  return true;
}

}  // namespace

namespace detail {

void edit_text_into(std::span<char> field, std::string_view text) {
  if (field.size() > text.size()) {
    right_justify(field, text);
  } else {
    std::memcpy(field.data(), text.data(), field.size());
  }
}

void edit_integer_into(std::span<char> field, std::int32_t v) {
  char text[kMaxIntegerDigits + 1];
  char* end = text + sizeof text;
  char* p = end;
  std::int64_t magnitude = v < 0 ? -static_cast<std::int64_t>(v) : v;
  do {
    *--p = static_cast<char>('0' + magnitude % kDecimalBase);
    magnitude /= kDecimalBase;
  } while (magnitude != 0);
  if (v < 0) *--p = '-';
  right_justify(field, std::string_view(p, static_cast<std::size_t>(end - p)));
}

void edit_real_into(std::span<char> field, double x, int decimals) {
  if (!std::isfinite(x)) {
    edit_not_finite(field, x);
    return;
  }
  if (!edit_real_by_integer(field, x, decimals)) edit_real_by_digits(field, x, decimals);
}

void edit_real_by_digits(std::span<char> field, double x, int decimals) {
  bool negative = std::signbit(x) && x != 0.0;
  DecimalDigits d = sixteen_digits(x);
  round_to_field(d, decimals);
  if (d.length == 0) {  // rounds to zero: no sign
    negative = false;
    d.exponent = 0;
  }
  int whole = d.exponent > 0 ? d.exponent : 0;
  if (whole == 0 && decimals == 0) whole = 1;
  const std::size_t text_length = (negative ? 1u : 0u) + static_cast<std::size_t>(whole) + 1 +
                                  static_cast<std::size_t>(decimals);
  if (text_length > field.size()) {
    fill(field, kOverflowMark);
    return;
  }
  const std::size_t blanks = field.size() - text_length;
  fill(field.first(blanks), ' ');
  char* p = field.data() + blanks;
  if (negative) *p++ = '-';
  const int lead = d.exponent < whole ? whole - d.exponent : 0;
  for (int place = 0; place < whole + decimals; ++place) {
    if (place == whole) *p++ = '.';
    *p++ = digit_at(d, lead, place);
  }
  if (decimals == 0) *p = '.';
}

}  // namespace detail

void edit_real(std::string& out, double x, int width, int decimals) {
  const std::size_t start = out.size();
  out.append(static_cast<std::size_t>(width), ' ');
  detail::edit_real_into(std::span<char>(out.data() + start, out.size() - start), x, decimals);
}

void edit_integer(std::string& out, std::int32_t v, int width) {
  const std::size_t start = out.size();
  out.append(static_cast<std::size_t>(width), ' ');
  detail::edit_integer_into(std::span<char>(out.data() + start, out.size() - start), v);
}

namespace {
constexpr int kIntegerWordsWidth = 11;  // the digits and sign of any 32-bit value
constexpr int kDecimalWordsWidth = 24;  // a number to five decimals, up to 10^17
constexpr int kDecimalWordsDecimals = 5;

void drop_leading_blanks(std::string& text) {
  text.erase(0, std::min(text.find_first_not_of(' '), text.size()));
}
}  // namespace

void drop_empty_decimals(std::string& text) {
  if (text.find('.') == std::string::npos) return;
  while (text.back() == '0') text.pop_back();
  if (text.back() == '.') text.pop_back();
}

std::string integer_words(std::int32_t v) {
  std::string text;
  edit_integer(text, v, kIntegerWordsWidth);
  drop_leading_blanks(text);
  return text;
}

std::string decimal_words(double x) {
  std::string text;
  edit_real(text, x, kDecimalWordsWidth, kDecimalWordsDecimals);
  drop_empty_decimals(text);
  drop_leading_blanks(text);
  // The edit leaves out the zero before the point (".5", "-.5"), and the
  // dropped decimals leave nothing of a zero.
  const std::size_t digits_at = text.starts_with('-') ? 1 : 0;
  if (digits_at == text.size() || text[digits_at] == '.') {
    text.insert(text.begin() + static_cast<std::ptrdiff_t>(digits_at), '0');
  }
  return text;
}

}  // namespace mpeph::fields
