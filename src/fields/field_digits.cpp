// The sixteen significant digits of the F editor: exact integer arithmetic
// for the magnitudes of a table, std::to_chars for all others.
#include "fields/field_digits.h"

#include <array>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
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

// The binary route: for a double x = M / 2^shift with 0 < shift <= 70 and
// 10^-4 <= x < 10^16 or so, x × 10^s is formed exactly as the 128-bit
// product M × 10^s and split by the shift into its integer part N, the
// sixteen digits, and the remainder R, the discarded part R / 2^shift.
__extension__ typedef unsigned __int128 Wide;

constexpr int kMantissaBits = 52;
constexpr int kExponentBias = 1075;  // x = M / 2^(1075 - biased exponent)
constexpr int kMaxShift = 70;        // keeps R × 10^17 below 2^127
constexpr int kMaxScale = 19;        // 10^19 < 2^64
// floor(b log10 2) = (b × 78913) >> 18 for the binary exponents met here.
constexpr int kLog10Of2Times2To18 = 78913;
constexpr int kLog10Of2Shift = 18;
// The threshold as an integer of 17 digits over 10^17.
constexpr std::uint64_t kThresholdNumerator = 50018279848418246ull;
constexpr std::uint64_t kThresholdDenominator = 100000000000000000ull;

static_assert(kPowersOfTen.size() == kMaxScale + 1);

// "00" to "99".
constexpr std::array<char, 200> two_digit_table() {
  std::array<char, 200> t{};
  for (std::size_t i = 0; i < 100; ++i) {
    t[2 * i] = static_cast<char>('0' + i / 10);
    t[2 * i + 1] = static_cast<char>('0' + i % 10);
  }
  return t;
}
constexpr auto kTwoDigits = two_digit_table();
constexpr std::uint32_t kTenTo4 = 10000;
constexpr std::uint64_t kTenTo8 = 100000000;
constexpr std::uint32_t kHundred = 100;

// The four digits of v < 10^4 at out.
void four_digits(std::uint32_t v, char* out) {
  std::memcpy(out, &kTwoDigits[2 * (v / kHundred)], 2);
  std::memcpy(out + 2, &kTwoDigits[2 * (v % kHundred)], 2);
}

// The sixteen digits of 10^15 <= n < 10^16 into out, trailing zeros removed,
// in independent groups of four rather than one long chain of divisions.
void store_digits(std::uint64_t n, DecimalDigits& out) {
  const auto high = static_cast<std::uint32_t>(n / kTenTo8);
  const auto low = static_cast<std::uint32_t>(n % kTenTo8);
  four_digits(high / kTenTo4, out.digits);
  four_digits(high % kTenTo4, out.digits + 4);
  four_digits(low / kTenTo4, out.digits + 8);
  four_digits(low % kTenTo4, out.digits + 12);
  int length = kKeptDigits;
  while (out.digits[length - 1] == '0') --length;  // the first digit is not zero
  out.length = length;
  out.digits[length] = '\0';
}

DecimalDigits zero_digits() {
  DecimalDigits out;
  out.digits[0] = '0';
  out.length = 1;
  return out;
}

}  // namespace

namespace detail {

bool sixteen_digit_integer(double magnitude, SixteenDigitInteger& out) {
  const std::uint64_t bits = std::bit_cast<std::uint64_t>(magnitude);
  const int biased = static_cast<int>(bits >> kMantissaBits);
  const int shift = kExponentBias - biased;
  if (biased == 0 || shift <= 0 || shift > kMaxShift || std::signbit(magnitude)) return false;
  const std::uint64_t m =
      (bits & ((std::uint64_t{1} << kMantissaBits) - 1)) | (std::uint64_t{1} << kMantissaBits);
  // 2^b <= x < 2^(b+1) gives E = floor(b log10 2) + 1 or one more.
  const int b = biased - kExponentBias + kMantissaBits;
  int exponent = ((b * kLog10Of2Times2To18) >> kLog10Of2Shift) + 1;
  for (int attempt = 0; attempt < 2; ++attempt, ++exponent) {
    const int scale = kKeptDigits - exponent;
    if (scale < 0 || scale > kMaxScale) return false;
    const Wide product = static_cast<Wide>(m) * kPowersOfTen[static_cast<std::size_t>(scale)];
    std::uint64_t n = static_cast<std::uint64_t>(product >> shift);
    if (n >= kPowersOfTen[kKeptDigits]) continue;  // E is one more
    if (n < kPowersOfTen[kKeptDigits - 1]) return false;
    const Wide remainder = product & ((static_cast<Wide>(1) << shift) - 1);
    if (remainder * kThresholdDenominator >= static_cast<Wide>(kThresholdNumerator) << shift) {
      n = n + 1;
      if (n == kPowersOfTen[kKeptDigits]) {  // 10^16 units: one digit more before the point
        n = kPowersOfTen[kKeptDigits - 1];
        exponent = exponent + 1;
      }
    }
    out.digits = n;
    out.exponent = exponent;
    return true;
  }
  return false;
}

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
  // One result object on every path, so that it is built in the caller's place.
  DecimalDigits out;
  if (magnitude == 0.0) {
    out = zero_digits();
    return out;
  }
  if (std::signbit(magnitude)) magnitude = -magnitude;
  detail::SixteenDigitInteger binary;
  if (detail::sixteen_digit_integer(magnitude, binary)) {
    store_digits(binary.digits, out);
    out.exponent = binary.exponent;
    return out;
  }
  char buffer[kFastDigits + kConversionExtra];
  int exponent = 0;
  const char* digits = convert(magnitude, kFastDigits, buffer, sizeof buffer, exponent);
  const detail::SixteenthDigit decision =
      detail::sixteenth_from_rounded(std::string_view(digits + kKeptDigits, kGuardDigits));
  if (decision == detail::SixteenthDigit::undecided) {
    out = detail::sixteen_digits_exact(magnitude);
  } else {
    out = finish(digits, exponent, decision == detail::SixteenthDigit::raise);
  }
  return out;
}

}  // namespace mpeph::fields
