// The field readers of a read, over a cursor in the current record.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "fields/format.h"

namespace mpeph::fields::detail {

// The position of a read within its record, and the blank mode.
struct FieldCursor {
  std::string_view record;
  std::size_t position = 0;
  // Blanks (and TABs) of numeric fields are zeros until a field needs a
  // character beyond the end of the record; from then on they are dropped.
  bool blanks_are_zeros = true;
  bool exhausted = false;

  // The next character of the record; beyond its end a blank, which ends the
  // blank-as-zero mode for the rest of the record.
  char take() {
    const std::size_t at = position++;
    if (at < record.size()) return record[at];
    exhausted = true;
    blanks_are_zeros = false;
    return ' ';
  }
};

// Aw into a text item of `length` characters at dest: the rightmost `length`
// of the w characters when w ≥ length, else the w characters followed by
// blanks.
void read_text(FieldCursor& cursor, std::size_t width, char* dest, std::size_t length);

// Iw: a decimal integer, or radix#digits with a radix from 2 to 36, in the 32-bit range.
// Fails with kFieldTooLong or kBadIntegerText.
FieldStatus read_integer(FieldCursor& cursor, std::size_t width, std::int32_t& value);

// Fw.d: a real number; without a point in the field the value is scaled by
// 10^-decimals.  Fails with kFieldTooLong or kBadRealText.
FieldStatus read_real(FieldCursor& cursor, std::size_t width, int decimals, double& value);

}  // namespace mpeph::fields::detail
