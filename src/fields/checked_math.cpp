/*
 * Turns raised floating-point exception flags into thrown arithmetic_failure errors.
 */
#include "fields/checked_math.h"

namespace mpeph::fields {

void check_float_flags(Place at) {
  const int raised = std::fetestexcept(kFailureFlags);
  if (raised == 0) return;
  // The flags are sticky: left set, they would make the next check throw again.
  std::feclearexcept(kFailureFlags);
  if (raised & FE_DIVBYZERO) throw arithmetic_failure(kDivideByZero, at);
  if (raised & FE_OVERFLOW) throw arithmetic_failure(kMathOverflow, at);
  throw arithmetic_failure(kIndefinite, at);
}

void fail_checked(int code, Place at) {
  // A raised flag takes precedence, so `code` is thrown only when none is set.
  check_float_flags(at);
  throw arithmetic_failure(code, at);
}

}  // namespace mpeph::fields
