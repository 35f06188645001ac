// The pieces of the sixteen-digit rule of the F editor, exposed for the tests.
//
// The digits come from std::to_chars: first a conversion correctly rounded to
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

#include <string_view>

#include "fields/format.h"

namespace mpeph::fields::detail {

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

// sixteen_digits computed from the exact decimal expansion alone.
DecimalDigits sixteen_digits_exact(double magnitude);

}  // namespace mpeph::fields::detail
