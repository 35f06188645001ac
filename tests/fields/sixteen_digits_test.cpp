// The sixteen significant digits of the F editor against an exact expansion
// computed here with a small big-number routine of its own.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "fields/field_digits.h"
#include "fields/format.h"

namespace mpeph::fields {
namespace {

// Exact decimal expansion of a finite positive double: its significant digits
// and E with x = 0.digits × 10^E.  x = M × 2^e is formed as M × 2^e (e ≥ 0)
// or M × 5^-e / 10^-e (e < 0) in base-10^9 limbs, least significant first.
struct Exact {
  std::string digits;
  int exponent = 0;
};

constexpr std::uint64_t kLimb = 1000000000;

void multiply(std::vector<std::uint64_t>& limbs, std::uint64_t factor) {
  std::uint64_t carry = 0;
  for (std::uint64_t& limb : limbs) {
    const std::uint64_t v = limb * factor + carry;
    limb = v % kLimb;
    carry = v / kLimb;
  }
  while (carry != 0) {
    limbs.push_back(carry % kLimb);
    carry /= kLimb;
  }
}

Exact exact_expansion(double x) {
  const std::uint64_t bits = std::bit_cast<std::uint64_t>(x);
  const int biased = static_cast<int>(bits >> 52);
  std::uint64_t mantissa = bits & ((std::uint64_t{1} << 52) - 1);
  int e = -1074;
  if (biased != 0) {
    mantissa |= std::uint64_t{1} << 52;
    e = biased - 1075;
  }
  std::vector<std::uint64_t> limbs{mantissa % kLimb, mantissa / kLimb};
  for (int n = e; n > 0; n -= 20) multiply(limbs, std::uint64_t{1} << std::min(n, 20));
  for (int n = -e; n > 0; n -= 10) {
    std::uint64_t p = 1;
    for (int i = 0; i < std::min(n, 10); ++i) p *= 5;
    multiply(limbs, p);
  }
  std::string text;
  for (auto it = limbs.rbegin(); it != limbs.rend(); ++it) {
    std::string part = std::to_string(*it);
    text += std::string(9 - part.size(), '0') + part;
  }
  text.erase(0, text.find_first_not_of('0'));
  const int scale = e < 0 ? -e : 0;  // decimals of M × 5^-e / 10^-e
  const int exponent = static_cast<int>(text.size()) - scale;
  text.erase(text.find_last_not_of('0') + 1);
  return {text, exponent};
}

// The rule written directly: N = first sixteen digits, plus one when the next
// seventeen digits, as an integer, are at least 50018279848418246.
std::pair<std::string, int> oracle(double x) {
  Exact exact = exact_expansion(x);
  std::string digits = exact.digits + std::string(40, '0');
  std::uint64_t n = std::stoull(digits.substr(0, 16));
  const std::uint64_t tail = std::stoull(digits.substr(16, 17));
  int exponent = exact.exponent;
  if (tail >= 50018279848418246ull) ++n;
  if (n == 10000000000000000ull) {
    n = 1000000000000000ull;
    ++exponent;
  }
  std::string d = std::to_string(n);
  d.erase(d.find_last_not_of('0') + 1);
  return {d, exponent};
}

std::pair<std::string, int> as_pair(const DecimalDigits& d) {
  return {std::string(d.digits, static_cast<std::size_t>(d.length)), d.exponent};
}

// The exact values of the doubles nearest 2.675 and 0.1, as Python's
// decimal.Decimal(2.675) and Decimal(0.1) print them.
TEST(ExactExpansionOracle, AgreesWithTheExactValuesOfTwoDoubles) {
  EXPECT_EQ(exact_expansion(2.675).digits, "267499999999999982236431605997495353221893310546875");
  EXPECT_EQ(exact_expansion(2.675).exponent, 1);
  EXPECT_EQ(exact_expansion(0.1).digits, "1000000000000000055511151231257827021181583404541015625");
  EXPECT_EQ(exact_expansion(0.1).exponent, 0);
  EXPECT_EQ(exact_expansion(1e22).digits, "1");
  EXPECT_EQ(exact_expansion(1e22).exponent, 23);
  EXPECT_EQ(exact_expansion(5e-324).exponent, -323);
  EXPECT_EQ(exact_expansion(5e-324).digits.substr(0, 17), "49406564584124654");
}

TEST(SixteenDigits, TiesAndTheirNeighbours) {
  struct Case {
    double value;
    const char* digits;
    int exponent;
  };
  const Case cases[] = {
      {2.675, "2675", 1},                                   // 2.674999999999999|8223… raised
      {std::nextafter(2.675, 0.0), "2674999999999999", 1},  // …9999|3783 kept
      {std::nextafter(2.675, 3.0), "2675", 1},              // …0000|2665 kept
      {0.125, "125", 0},
      {std::nextafter(0.125, 0.0), "125", 0},  // …9999|8612 raised
      {15.125, "15125", 2},
      {0.005, "5", -2},
      {std::nextafter(0.005, 0.0), "4999999999999999", -2},  // …9999|2367 kept
      {std::nextafter(0.005, 1.0), "5000000000000001", -2},  // …0000|9714 raised
      {0.1, "1", 0},                                         // …0000|0555 kept
      {0x1.0000d9e14c3f0p+0, "1000012986664156", 1},         // …4156|50018279848154… kept
      {0x1.000150e54e535p+0, "1000020080550099", 1},         // …0098|50018279848882… raised
      {1.0, "1", 1},
      {0.9999999999999999, "9999999999999999", 0},  // …9998|8898 raised
      {1e22, "1", 23},
      {123.0, "123", 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    EXPECT_EQ(as_pair(sixteen_digits(c.value)), std::make_pair(std::string(c.digits), c.exponent));
    EXPECT_EQ(as_pair(detail::sixteen_digits_exact(c.value)),
              std::make_pair(std::string(c.digits), c.exponent));
  }
}

TEST(SixteenDigits, NegativeArgumentTakenByItsMagnitude) {
  EXPECT_EQ(as_pair(sixteen_digits(-2.675)), as_pair(sixteen_digits(2.675)));
}

TEST(SixteenthDigitDecision, GuardDigitsAgainstTheThreshold) {
  using detail::SixteenthDigit;
  struct Case {
    const char* guard;
    SixteenthDigit decision;
  };
  const Case cases[] = {
      {"5001827984841824600", SixteenthDigit::undecided},
      {"5001827984841824601", SixteenthDigit::raise},
      {"5001827984841824700", SixteenthDigit::raise},
      {"5001827984841824599", SixteenthDigit::keep},
      {"5000000000000000000", SixteenthDigit::keep},
      {"9999999999999999999", SixteenthDigit::raise},
      {"0000000000000000000", SixteenthDigit::keep},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.guard);
    EXPECT_EQ(detail::sixteenth_from_rounded(c.guard), c.decision);
  }
}

TEST(SixteenthDigitDecision, ExactTailAgainstTheThreshold) {
  EXPECT_TRUE(detail::sixteenth_from_exact("50018279848418246"));
  EXPECT_TRUE(detail::sixteenth_from_exact("500182798484182460000000001"));
  EXPECT_FALSE(detail::sixteenth_from_exact("50018279848418245999999999"));
  EXPECT_FALSE(detail::sixteenth_from_exact("5"));
  EXPECT_TRUE(detail::sixteenth_from_exact("6"));
  EXPECT_FALSE(detail::sixteenth_from_exact(""));
}

// Random doubles of every magnitude, and decimal fractions with a few ulps
// added or taken (the neighbourhood of ties, where the rule matters).
TEST(SixteenDigits, AgreesWithTheExactOracleOnRandomDoubles) {
  std::mt19937_64 random(1989);
  std::uniform_int_distribution<std::uint64_t> any_bits(1, 0x7FEFFFFFFFFFFFFFull);
  std::uniform_int_distribution<int> numerator(1, 999999);
  std::uniform_int_distribution<int> places(0, 8);
  std::uniform_int_distribution<int> ulps(-4, 4);
  for (int n = 0; n < 100000; ++n) {
    double x = 0.0;
    if (n % 2 == 0) {
      x = std::bit_cast<double>(any_bits(random));
    } else {
      x = numerator(random) / std::pow(10.0, places(random));
      const int steps = ulps(random);
      for (int i = 0; i < std::abs(steps); ++i) x = std::nextafter(x, steps < 0 ? 0.0 : 1e300);
    }
    const auto expected = oracle(x);
    ASSERT_EQ(as_pair(sixteen_digits(x)), expected) << std::hexfloat << x;
    if (n % 10 == 0) {
      ASSERT_EQ(as_pair(detail::sixteen_digits_exact(x)), expected) << std::hexfloat << x;
    }
  }
}

// Around every power of ten and of two from 10^-7 to 10^20, a few ulps each
// way: the decimal exponent changes there, and the range of the exact binary
// route ends there.
TEST(SixteenDigits, AgreesWithTheExactOracleAroundPowersOfTenAndTwo) {
  std::vector<double> centres;
  for (int k = -7; k <= 20; ++k) centres.push_back(std::pow(10.0, k));
  for (int k = -25; k <= 70; ++k) centres.push_back(std::ldexp(1.0, k));
  for (const double centre : centres) {
    double below = centre;
    double above = centre;
    for (int step = 0; step < 6; ++step) {
      for (const double x : {below, above}) {
        ASSERT_EQ(as_pair(sixteen_digits(x)), oracle(x)) << std::hexfloat << x;
      }
      below = std::nextafter(below, 0.0);
      above = std::nextafter(above, 1e300);
    }
  }
}

}  // namespace
}  // namespace mpeph::fields
