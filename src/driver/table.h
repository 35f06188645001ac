// The table's lines: the column header, and the 75-column printed row built
// from an EphemerisRow by editing it into the 80-column work record, picking
// 56 cells and reworking them.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "driver/observables.h"

namespace mpeph::driver {

inline constexpr std::size_t kPrintColumns = 75;
using PrintRecord = std::array<char, kPrintColumns>;

// "Date    ET    R. A. (1950) Decl.     Delta      r     Elong.  Phase     V" and two blanks.
extern const std::string_view kHeaderLine;

// Builds the printed row of one table row.  row_count is the driver's parity
// counter: a row_count other than 1 makes a short row and sets it to 0.
void make_print_record(const EphemerisRow& row, std::int32_t& row_count, PrintRecord& out);

}  // namespace mpeph::driver
