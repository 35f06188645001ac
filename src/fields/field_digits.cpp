// The sixteen significant digits of the F editor, from std::to_chars.
#include "fields/field_digits.h"

#include <charconv>
#include <cmath>
#include <cstring>

namespace mpeph::fields {
namespace {

using detail::kGuardDigits;
using detail::kKeptDigits;
using detail::kRaiseThreshold;

// Significant digits that hold the exact decimal expansion of every double
// (the longest has 767), with a margin.
constexpr int kExactDigits = 780;
// Characters of a scientific conversion beside its digits: ".", "e", the
// exponent's sign and at most three exponent digits, with a margin.
constexpr int kConversionExtra = 8;
constexpr int kFastDigits = kKeptDigits + kGuardDigits;

// Converts magnitude to `significant` correctly rounded digits in buffer.
// Returns where the digits start; exponent receives E of 0.D × 10^E.
const char* convert(double magnitude, int significant, char* buffer, std::size_t size,
                    int& exponent) {
  // The text is "d.ddd…e±xx": the point's place takes the first digit, so
  // that the digits stand together from buffer + 1.
  const std::to_chars_result text = std::to_chars(buffer, buffer + size, magnitude,
                                                  std::chars_format::scientific, significant - 1);
  buffer[1] = buffer[0];
  const char* exponent_sign = buffer + significant + 2;
  int power = 0;
  std::from_chars(exponent_sign + 1, text.ptr, power);
  exponent = (*exponent_sign == '-' ? -power : power) + 1;
  return buffer + 1;
}

// The sixteen digits digits[0..15] of exponent E, raised in the last place
// when `raise`, with trailing zeros removed.
DecimalDigits finish(const char* digits, int exponent, bool raise) {
  DecimalDigits out;
  std::memcpy(out.digits, digits, kKeptDigits);
  out.length = kKeptDigits;
  out.exponent = exponent;
  if (raise) {
    int i = kKeptDigits - 1;
    while (i >= 0 && out.digits[i] == '9') {
      out.digits[i] = '0';
      --i;
    }
    if (i < 0) {  // 10^16 units: one digit more before the point
      out.digits[0] = '1';
      out.exponent += 1;
    } else {
      out.digits[i] += 1;
    }
  }
  while (out.length > 0 && out.digits[out.length - 1] == '0') --out.length;
  out.digits[out.length] = '\0';
  return out;
}

DecimalDigits zero_digits() {
  DecimalDigits out;
  out.digits[0] = '0';
  out.length = 1;
  return out;
}

}  // namespace

namespace detail {

SixteenthDigit sixteenth_from_rounded(std::string_view guard_digits) {
  const int order = guard_digits.substr(0, kRaiseThreshold.size()).compare(kRaiseThreshold);
  if (order != 0) return order > 0 ? SixteenthDigit::raise : SixteenthDigit::keep;
  const std::string_view beyond = guard_digits.substr(kRaiseThreshold.size());
  if (beyond.find_first_not_of('0') != std::string_view::npos) return SixteenthDigit::raise;
  return SixteenthDigit::undecided;
}

bool sixteenth_from_exact(std::string_view tail_digits) {
  for (std::size_t i = 0; i < kRaiseThreshold.size(); ++i) {
    const char digit = i < tail_digits.size() ? tail_digits[i] : '0';
    if (digit != kRaiseThreshold[i]) return digit > kRaiseThreshold[i];
  }
  return true;  // the discarded part equals the threshold, or exceeds it by its later digits
}

DecimalDigits sixteen_digits_exact(double magnitude) {
  if (magnitude == 0.0) return zero_digits();
  if (std::signbit(magnitude)) magnitude = -magnitude;
  char buffer[kExactDigits + kConversionExtra];
  int exponent = 0;
  const char* digits = convert(magnitude, kExactDigits, buffer, sizeof buffer, exponent);
  const std::string_view tail(digits + kKeptDigits, kExactDigits - kKeptDigits);
  return finish(digits, exponent, sixteenth_from_exact(tail));
}

}  // namespace detail

DecimalDigits sixteen_digits(double magnitude) {
  if (magnitude == 0.0) return zero_digits();
  if (std::signbit(magnitude)) magnitude = -magnitude;
  char buffer[kFastDigits + kConversionExtra];
  int exponent = 0;
  const char* digits = convert(magnitude, kFastDigits, buffer, sizeof buffer, exponent);
  const detail::SixteenthDigit decision =
      detail::sixteenth_from_rounded(std::string_view(digits + kKeptDigits, kGuardDigits));
  if (decision == detail::SixteenthDigit::undecided) return detail::sixteen_digits_exact(magnitude);
  return finish(digits, exponent, decision == detail::SixteenthDigit::raise);
}

}  // namespace mpeph::fields
