// The steps of make_print_record, one by one, for the tests and the
// benchmarks that look at the records between them.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "table/ephemeris_row.h"
#include "table/row_cells.h"
#include "table/table.h"

namespace mpeph::table {

inline constexpr std::size_t kEditColumns = 79;
using EditRecord = std::array<char, kEditColumns>;

// The characters picked from the edit record: cell n (numbered 1 to 56) is
// cell[n - 1].
struct RowCells {
  std::array<char, kCellCount> cell{};
};

// Edits the row's numbers into the 79-column work record with
// kRowEditFormat (row_format.h).
// A field error of the internal record throws ends::RunEnd.
// A place-only form edits the date and the place alone.
void edit_row(const EphemerisRow& row, EditRecord& record, RowForm form = RowForm::full);

// Picks the 56 cells out of the work record.
RowCells pick_cells(const EditRecord& record);

// Reworks the cells in place: declination sign and minutes, leading zeros
// and the whole-day form, the precision of right ascension (the row's
// ra_precision), the blanks of a
// place-only row (cells 31 to 56) and the overflow marks of delta, r and V
// (taken from the row's values).
void rework_cells(const EphemerisRow& row, RowForm form, RowCells& cells);

// Lays the reworked cells out into the printed row (cells 16, 25 and 26 are
// not printed; the columns between the fields are blanks).
void lay_out_row(const RowCells& cells, PrintRecord& out);

}  // namespace mpeph::table
