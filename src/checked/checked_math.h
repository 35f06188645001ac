// Checked arithmetic: the elementary functions of the numeric code, each of
// which tests its argument before the operation and ends the run with the
// arithmetic error report of the failing condition.
//
// How failures are caught:
//  - A named function (sqrt, log10, pow, exp, sin, cos, tan, atan2) tests its
//    own domain before it computes.  When the test fails it first looks at the
//    floating-point exception flags: a plain operation that already failed
//    (a division by zero, an overflow, an invalid operation) came first, and
//    that is the one reported.
//  - Plain arithmetic (+ - * /) is not wrapped.  Its failures raise the IEEE
//    flags FE_DIVBYZERO, FE_OVERFLOW and FE_INVALID, which every numeric step
//    tests at its end with check_float_flags() after clearing them at its
//    start with clear_float_flags().
// A new numeric function therefore calls the checked_* forms for the named
// functions, writes plain arithmetic as it stands, and is called from a step
// that clears the flags before and checks them after (the run driver does
// this around the element conversion and around every table row).
#pragma once

#ifdef __FAST_MATH__
#error "mpeph needs IEEE double arithmetic: do not build it with -ffast-math or -Ofast"
#endif

#include <cfenv>
#include <cmath>
#include <cstdint>
#include <limits>

#include "ends/run_end.h"

namespace mpeph::checked {

// The arithmetic report codes, with their messages in ends/run_end.h.
using ends::kArctanZero;
using ends::kDivideByZero;
using ends::kExpRange;
using ends::kIndefinite;
using ends::kLogNonPositive;
using ends::kMathOverflow;
using ends::kNegativeToRealPower;
using ends::kSinCosRange;
using ends::kSqrtNegative;
using ends::kZeroToNegativePower;

// Largest argument of exp whose result is finite.
inline constexpr double kExpArgumentLimit = 709.782712893384;
// Smallest magnitude at which sine, cosine and tangent refuse their argument (2^63).
inline constexpr double kTrigArgumentLimit = 9223372036854775808.0;

inline constexpr int kFailureFlags = FE_DIVBYZERO | FE_OVERFLOW | FE_INVALID;

// Clears the failure flags; called at the start of a numeric step.  Testing
// the flags is cheap and they are nearly always clear already, while clearing
// rewrites the whole floating-point environment: it is done only when needed.
inline void clear_float_flags() {
  if (std::fetestexcept(kFailureFlags) != 0) std::feclearexcept(kFailureFlags);
}

// Throws the arithmetic report of a plain operation that failed since the
// flags were cleared: division by zero before overflow before invalid.
void check_float_flags(ends::Place at = {});

// Ends the run for a named function whose own test failed (after reporting an
// earlier plain failure, if there was one).
[[noreturn]] void fail_checked(int code, ends::Place at);

inline double checked_sqrt(double x, ends::Place at = {}) {
  if (x < 0.0) fail_checked(kSqrtNegative, at);
  return std::sqrt(x);
}

inline double checked_log10(double x, ends::Place at = {}) {
  if (!(x > 0.0) && !std::isnan(x)) fail_checked(kLogNonPositive, at);
  return std::log10(x);
}

inline double checked_exp(double x, ends::Place at = {}) {
  if (x > kExpArgumentLimit) fail_checked(kExpRange, at);
  return std::exp(x);
}

inline double checked_sin(double x, ends::Place at = {}) {
  if (std::fabs(x) >= kTrigArgumentLimit) fail_checked(kSinCosRange, at);
  return std::sin(x);
}

inline double checked_cos(double x, ends::Place at = {}) {
  if (std::fabs(x) >= kTrigArgumentLimit) fail_checked(kSinCosRange, at);
  return std::cos(x);
}

inline double checked_tan(double x, ends::Place at = {}) {
  if (std::fabs(x) >= kTrigArgumentLimit) fail_checked(kSinCosRange, at);
  return std::tan(x);
}

inline double checked_atan2(double y, double x, ends::Place at = {}) {
  if (y == 0.0 && x == 0.0) fail_checked(kArctanZero, at);
  return std::atan2(y, x);
}

// Real power base^exponent.
inline double checked_pow(double base, double exponent, ends::Place at = {}) {
  if (base < 0.0 && std::trunc(exponent) != exponent) fail_checked(kNegativeToRealPower, at);
  if (base == 0.0 && exponent < 0.0) fail_checked(kZeroToNegativePower, at);
  return std::pow(base, exponent);
}

// A double truncated toward zero and passed through a 32-bit signed integer;
// a value outside that range (or not a number) is an invalid operation.
inline std::int32_t checked_trunc_int32(double x, ends::Place at = {}) {
  constexpr double kBelowInt32 =
      static_cast<double>(std::numeric_limits<std::int32_t>::min()) - 1.0;
  constexpr double kAboveInt32 =
      static_cast<double>(std::numeric_limits<std::int32_t>::max()) + 1.0;
  if (!(x > kBelowInt32 && x < kAboveInt32)) fail_checked(kIndefinite, at);
  return static_cast<std::int32_t>(x);
}

}  // namespace mpeph::checked
