/*
 * Checks the split of a value into a whole part and signed sixtieths, and that a value too large
 * for 32 bits ends in an error report.
 */
#include "table/print_preparation.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>

#include "checked/checked_math.h"
#include "ends/run_end.h"
#include "support/run_end_of.h"

namespace mpeph::table {
namespace {

TEST(SexagesimalSplit, WholePartTruncatesTowardZeroAndRemainderKeepsTheSign) {
  struct Case {
    double x;
    double whole;
    double remainder;
  };
  // -5.25 gives -5 and -0.25 * 60 = -15, where flooring would give -6 and 45. The inputs are exact
  // in binary, so they can be compared with EXPECT_EQ.
  for (const Case c : {Case{5.5, 5.0, 30.0}, Case{23.75, 23.0, 45.0}, Case{0.25, 0.0, 15.0},
                       Case{-5.25, -5.0, -15.0}, Case{-0.5, 0.0, -30.0}, Case{0.0, 0.0, 0.0}}) {
    const SexagesimalParts parts = sexagesimal_split(c.x);
    EXPECT_EQ(parts.whole, c.whole) << c.x;
    EXPECT_EQ(parts.remainder, c.remainder) << c.x;
  }
}

TEST(SexagesimalSplit, WholePartBetweenMinusOneAndZeroIsAPlainZero) {
  // -0.0 == 0.0 holds, so only the sign bit shows a negative zero.
  EXPECT_FALSE(std::signbit(sexagesimal_split(-0.5).whole));
  EXPECT_FALSE(std::signbit(sexagesimal_split(-0.9995).whole));
}

TEST(SexagesimalSplit, ValueBeyondThe32BitRangeIsAnInvalidOperation) {
  checked::clear_float_flags();
  for (const double x : {3.0e9, -3.0e9}) {
    const std::optional<ends::RunEnd> end = testing::run_end_of([x] { sexagesimal_split(x); });
    ASSERT_TRUE(end.has_value()) << x;
    EXPECT_EQ(end->kind, ends::EndKind::error_report) << x;
    EXPECT_EQ(end->code, checked::kIndefinite) << x;
  }
}

}  // namespace
}  // namespace mpeph::table
