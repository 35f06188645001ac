// The sixteen-digit rule of the F editor and its pieces, inside the field
// engine (and its tests).
//
// Most magnitudes a table prints (from 10^-4 to about 10^15, normal doubles
// with a fraction) take a binary route: x = M / 2^s is scaled by a power of
// ten as one exact 128-bit product, whose integer part is the sixteen digits
// and whose remainder decides the sixteenth digit against the threshold.
//
// The others take std::to_chars: first a conversion correctly rounded to
// 16 + kGuardDigits significant digits, which decides the sixteenth digit
// unless its guard digits equal the threshold exactly; only then from the
// exact decimal expansion of the double.
//
// Why the rounded conversion is enough otherwise: measured in units of the
// sixteenth digit, the rounded value lies within half a unit of its last
// (35th) digit of the exact one, and the places where the result changes, the
// integers plus the threshold, have 17 decimals.  A rounded value that differs
// from such a place differs by at least one unit of the 35th digit, so the
// exact value lies on the same side.  When the rounding carries into the
// sixteen digits (the exact value just below a power of ten), the exact
// discarded part is above the threshold and the raised result is that power
// of ten, which is what the carried digits give.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "fields/format.h"

namespace mpeph::fields {

// The powers of ten that a 64-bit unsigned integer holds: 10^0 to 10^19.
constexpr std::array<std::uint64_t, 20> powers_of_ten() {
  std::array<std::uint64_t, 20> p{};
  p[0] = 1;
  for (std::size_t i = 1; i < p.size(); ++i) p[i] = p[i - 1] * 10;
  return p;
}
inline constexpr auto kPowersOfTen = powers_of_ten();

// The 16 significant decimal digits D of a finite non-zero magnitude by the
// rule of the F editor, and its decimal exponent E, with magnitude ≈ 0.D × 10^E
// and 0.1 ≤ magnitude × 10^-E < 1.  The exact decimal expansion is cut after
// its 16th significant digit, and that digit is raised by one (with carries;
// 10^16 becomes "1" with E + 1) when the discarded part is at least
// 0.50018279848418246 of its unit.  Trailing zeros of D are removed.  A
// negative argument is taken by its magnitude; zero gives "0" with E = 0.
struct DecimalDigits {
  char digits[17] = {};
  int length = 0;
  int exponent = 0;
};
DecimalDigits sixteen_digits(double magnitude);

namespace detail {

// Significant digits kept by the F editor's first rounding.
inline constexpr int kKeptDigits = 16;
// Digits after the sixteenth in the fast conversion.
inline constexpr int kGuardDigits = 19;
// The discarded part, as decimals of a unit of the sixteenth digit, from which
// that digit is raised: 1 − 0.49981720151581754.
inline constexpr std::string_view kRaiseThreshold = "50018279848418246";

enum class SixteenthDigit { keep, raise, undecided };

// Decides the sixteenth digit from the kGuardDigits digits that follow it in a
// conversion correctly rounded to kKeptDigits + kGuardDigits significant
// digits.  undecided: the guard digits equal the threshold, and only the exact
// expansion can tell.
SixteenthDigit sixteenth_from_rounded(std::string_view guard_digits);

// Decides the sixteenth digit from all the digits that follow it in the exact
// expansion (an empty or short tail stands for zeros): true when it is raised.
bool sixteenth_from_exact(std::string_view tail_digits);

// The sixteen digits D of sixteen_digits as one integer 10^15 <= digits <
// 10^16 (trailing zeros kept) with E, by the binary route; false for a
// magnitude outside that route (negative, zero, subnormal, below about 10^-4,
// or 2^53 and above), which then needs sixteen_digits.
struct SixteenDigitInteger {
  std::uint64_t digits = 0;
  int exponent = 0;
};
bool sixteen_digit_integer(double magnitude, SixteenDigitInteger& out);

// sixteen_digits computed from the exact decimal expansion alone.
DecimalDigits sixteen_digits_exact(double magnitude);

}  // namespace detail
}  // namespace mpeph::fields
