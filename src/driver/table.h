// The table's lines: the column header, and the 75-column printed row built
// from an EphemerisRow by editing it into the 80-column work record, picking
// 56 cells and reworking them.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "driver/observables.h"

namespace mpeph::driver {

inline constexpr std::size_t kPrintColumns = 75;
using PrintRecord = std::array<char, kPrintColumns>;

inline constexpr std::size_t kEditColumns = 80;
using EditRecord = std::array<char, kEditColumns>;

inline constexpr std::size_t kCellCount = 56;

// The characters picked from the edit record: cell n (numbered 1 to 56) is
// cell[n - 1]; ra_precision is read back from the record's last column.
struct RowCells {
  std::array<char, kCellCount> cell{};
  std::int32_t ra_precision = 0;
};

// "Date    ET    R. A. (1950) Decl.     Delta      r     Elong.  Phase     V" and two blanks.
extern const std::string_view kHeaderLine;

// Edits the row's numbers into the 80-column work record with
// "(I4,I3,F6.2,F7.0,F6.2,F7.0,F5.1,F8.3,F8.3,F9.1,F8.1,F8.1,I1)".
// A field error of the internal record throws ends::RunEnd.
void edit_row(const EphemerisRow& row, EditRecord& record);

// Picks the 56 cells and the precision digit out of the work record.
// A field error of the internal record throws ends::RunEnd.
RowCells pick_cells(const EditRecord& record);

// Reworks the cells in place: declination sign and minutes, leading zeros
// and the whole-day form, the precision of right ascension, the short row
// (a row_count other than 1 blanks cells 31 to 56 and sets it to 0) and the
// overflow marks of delta, r and V (taken from the row's values).
void rework_cells(const EphemerisRow& row, std::int32_t& row_count, RowCells& cells);

// Lays the reworked cells out into the printed row (cells 16, 25 and 26 are
// not printed; the columns between the fields are blanks).
// A field error of the internal record throws ends::RunEnd.
void lay_out_row(const RowCells& cells, PrintRecord& out);

// Builds the printed row of one table row: edit_row, pick_cells,
// rework_cells and lay_out_row in turn.  row_count is the driver's parity
// counter: a row_count other than 1 makes a short row and sets it to 0.
void make_print_record(const EphemerisRow& row, std::int32_t& row_count, PrintRecord& out);

}  // namespace mpeph::driver
