// The numbers a user types: runs of decimal digits and plain decimals.
//
// A plain decimal is digits with at most one point and at least one digit,
// after an optional sign where the caller allows one; no exponent, no "inf"
// or "nan", no blanks: what a user types is what is read.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace mpeph::text {

// An ASCII decimal digit (no other script's digits).
constexpr bool is_digit(char c) { return c >= '0' && c <= '9'; }

// The value of a run of decimal digits (one to nine, so that it fits); nothing
// when the text is empty, longer or holds anything but digits.
std::optional<std::int32_t> digits_value(std::string_view text);

// A plain decimal number: digits with at most one point and at least one
// digit, after an optional sign where `signed_allowed`; no exponent, no
// "inf" or "nan", no blanks.  Nothing when the text is not such a number or
// lies beyond the range of a double.
std::optional<double> plain_decimal(std::string_view text, bool signed_allowed);

}  // namespace mpeph::text
