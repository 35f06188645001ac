/*
 * Checks the two readers of numbers in text, which return an empty optional for anything they
 * refuse. plain_decimal reads a decimal number, with a sign where the caller allows one, and
 * digits_value reads a short run of digits as a 32-bit integer. In both, the whole text has to be
 * the number: a trailing blank is enough to refuse it.
 */
#include "text/number_text.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace mpeph::text {
namespace {

TEST(NumberText, PlainDecimalsOnly) {
  struct Case {
    const char* text;
    bool signed_allowed;
    std::optional<double> value;
  };
  // A digit on one side of the point is enough, but a point or a sign alone is no number.
  // Exponents and hexadecimal, which strtod would read, are refused.
  for (const Case& c : std::vector<Case>{{"12.5", false, 12.5},
                                         {".5", false, 0.5},
                                         {"7.", false, 7.0},
                                         {"-3.25", true, -3.25},
                                         {"+3", true, 3.0},
                                         {"-3", false, std::nullopt},
                                         {"+3", false, std::nullopt},
                                         {"-", true, std::nullopt},
                                         {".", false, std::nullopt},
                                         {"1e5", false, std::nullopt},
                                         {"0x1", false, std::nullopt},
                                         {"1 ", false, std::nullopt},
                                         {"--1", true, std::nullopt},
                                         {"1.2.3", false, std::nullopt}}) {
    // Exact comparison works because the accepted values, such as 12.5 and -3.25, are exact in
    // binary.
    EXPECT_EQ(plain_decimal(c.text, c.signed_allowed), c.value) << c.text;
  }
  // A 1 with 400 zeros is well formed but exceeds the largest double, about 1.8e308; it must be
  // refused, not returned as infinity.
  EXPECT_FALSE(plain_decimal("1" + std::string(400, '0'), false).has_value());
}

TEST(NumberText, RunsOfOneToNineDigits) {
  struct Case {
    const char* text;
    std::optional<std::int32_t> value;
  };
  // Nine digits reach at most 999999999, which fits 32 bits. The limit is on length: 1000000000
  // would fit too, yet is refused.
  for (const Case& c : std::vector<Case>{{"0", 0},
                                         {"07", 7},
                                         {"2025", 2025},
                                         {"999999999", 999999999},
                                         {"", std::nullopt},
                                         {"1000000000", std::nullopt},
                                         {"-1", std::nullopt},
                                         {"+1", std::nullopt},
                                         {"1 ", std::nullopt},
                                         {"1.0", std::nullopt},
                                         {"\xd9\xa1", std::nullopt}}) {  // an Arabic-Indic one
    EXPECT_EQ(digits_value(c.text), c.value) << c.text;
  }
}

}  // namespace
}  // namespace mpeph::text
