/*
 * Turns raised floating-point flags into one thrown report, which takes precedence over a named
 * function's own code.
 */
#include "checked/checked_math.h"

namespace mpeph::checked {

void check_float_flags(ends::Place at) {
  const int raised = std::fetestexcept(kFailureFlags);
  if (raised == 0) return;
  // Flags are sticky: left raised, they would make a later check report this failure again.
  std::feclearexcept(kFailureFlags);
  if (raised & FE_DIVBYZERO) throw ends::arithmetic_failure(kDivideByZero, at);
  if (raised & FE_OVERFLOW) throw ends::arithmetic_failure(kMathOverflow, at);
  throw ends::arithmetic_failure(kIndefinite, at);
}

void fail_checked(int code, ends::Place at) {
  check_float_flags(at);
  throw ends::arithmetic_failure(code, at);
}

}  // namespace mpeph::checked
