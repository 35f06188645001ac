// Arithmetic failures end the run with the report of the first failing
// operation: the named functions test their domain, plain arithmetic is
// caught by the floating-point flags.
#include "checked/checked_math.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>

#include "support/run_end_of.h"

namespace mpeph::checked {
namespace {

// Runs a numeric step the way the driver does (flags cleared before, checked
// after) and returns the code of the report it ends with, 0 when none.
int report_code_of(const std::function<double()>& step) {
  clear_float_flags();
  const std::optional<ends::RunEnd> end = testing::run_end_of([&] {
    volatile double result = step();
    (void)result;
    check_float_flags();
  });
  if (!end) return 0;
  EXPECT_EQ(end->kind, ends::EndKind::error_report);
  EXPECT_EQ(end->error_class, 0);
  EXPECT_EQ(end->message, ends::arithmetic_message(end->code));
  return end->code;
}

// Operands the compiler cannot fold.
volatile double g_zero = 0.0;
volatile double g_one = 1.0;
volatile double g_huge = 1e300;

TEST(CheckedMath, NamedFunctionsReportTheirOwnCondition) {
  struct Case {
    const char* what;
    std::function<double()> step;
    int code;
  };
  const Case cases[] = {
      {"sqrt of -1", [] { return checked_sqrt(-g_one); }, kSqrtNegative},
      {"sqrt of 0", [] { return checked_sqrt(g_zero); }, 0},
      {"log10 of 0", [] { return checked_log10(g_zero); }, kLogNonPositive},
      {"log10 of -1", [] { return checked_log10(-g_one); }, kLogNonPositive},
      {"exp above the limit", [] { return checked_exp(709.79 * g_one); }, kExpRange},
      {"exp at the limit", [] { return checked_exp(709.78 * g_one); }, 0},
      {"sin of 2^63", [] { return checked_sin(9223372036854775808.0 * g_one); }, kSinCosRange},
      {"cos of -2^63", [] { return checked_cos(-9223372036854775808.0 * g_one); }, kSinCosRange},
      {"sin just below 2^63", [] { return checked_sin(9223372036854774784.0 * g_one); }, 0},
      {"atan2(0, 0)", [] { return checked_atan2(g_zero, g_zero); }, kArctanZero},
      {"atan2(0, -1)", [] { return checked_atan2(g_zero, -g_one); }, 0},
      {"(-8)^(1/3)", [] { return checked_pow(-8.0 * g_one, 1.0 / 3.0); }, kNegativeToRealPower},
      {"(-8)^2", [] { return checked_pow(-8.0 * g_one, 2.0); }, 0},
      {"0^(-1.5)", [] { return checked_pow(g_zero, -1.5); }, kZeroToNegativePower},
      {"0^1.5", [] { return checked_pow(g_zero, 1.5); }, 0},
      {"1e300^1.5 overflows", [] { return checked_pow(g_huge, 1.5); }, kMathOverflow},
      {"int32 of 3e9", [] { return double(checked_trunc_int32(3e9 * g_one)); }, kIndefinite},
      {"int32 of -2147483648.9", [] { return double(checked_trunc_int32(-2147483648.9 * g_one)); },
       0},
  };
  for (const Case& c : cases) EXPECT_EQ(report_code_of(c.step), c.code) << c.what;
}

TEST(CheckedMath, PlainArithmeticFailuresAreCaughtByTheFlags) {
  EXPECT_EQ(report_code_of([] { return g_one / g_zero; }), kDivideByZero);
  EXPECT_EQ(report_code_of([] { return g_zero / g_zero; }), kIndefinite);
  EXPECT_EQ(report_code_of([] { return g_huge * g_huge; }), kMathOverflow);
  // Underflow and loss of precision are not failures.
  EXPECT_EQ(report_code_of([] { return (g_one / g_huge) / g_huge; }), 0);
  EXPECT_EQ(report_code_of([] { return g_one / 3.0; }), 0);
}

TEST(CheckedMath, EarlierPlainFailureIsReportedBeforeALaterNamedOne) {
  // 1/0 gives an infinity; the later sin of it would fail on its own, but the
  // division came first and is the one reported.
  EXPECT_EQ(report_code_of([] { return checked_sin(g_one / g_zero); }), kDivideByZero);
  // An overflow, then a logarithm of the negative infinity it led to.
  EXPECT_EQ(report_code_of([] { return checked_log10(-(g_huge * g_huge)); }), kMathOverflow);
}

}  // namespace
}  // namespace mpeph::checked
