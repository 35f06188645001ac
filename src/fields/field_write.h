// The field editors of a write: each fills a field of exactly its width, in
// place, so that a record is built without a copy and without allocation.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

namespace mpeph::fields::detail {

// Aw: fills `field` (w characters) from `text` (L characters): w − L blanks
// and the text when w > L, else the first w characters.
void edit_text_into(std::span<char> field, std::string_view text);

// Iw: v in decimal, right-justified, "-" before the digits of a negative
// value; w asterisks when it does not fit.
void edit_integer_into(std::span<char> field, std::int32_t v);

// Fw.d: x with `decimals` digits after the point, by the sixteen-digit rule
// and half-up rounding on the digits; w asterisks when it does not fit.
void edit_real_into(std::span<char> field, double x, int decimals);

// The same edit of a finite x through the digit string of sixteen_digits
// alone; edit_real_into takes a shorter integer route where it can.  Exposed
// so that the tests can hold the two routes against each other.
void edit_real_by_digits(std::span<char> field, double x, int decimals);

}  // namespace mpeph::fields::detail
