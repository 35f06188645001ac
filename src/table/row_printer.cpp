#include <array>
#include <cstdint>
#include <span>
#include <stdexcept>
#include <string_view>

#include "ends/places.h"
#include "ends/run_end.h"
#include "fields/format.h"
#include "table/row_cells.h"
#include "table/row_format.h"
#include "table/row_layout.h"
#include "table/table.h"
#include "table/table_steps.h"

namespace mpeph::table {

namespace {

// The header in five pieces: what stands before the time scale's word, the
// word, what stands between it and the equinox's year, the year, the rest.
constexpr fields::FormatLiteral kHeaderFormat{"(A8,A2,A11,A4,A50)"};
constexpr std::size_t kTimeWordItem = 1;
constexpr std::size_t kEquinoxItem = 3;

constexpr std::size_t header_column_of(std::size_t item) {
  std::size_t column = 0;
  for (std::size_t i = 0; i < item; ++i) {
    column += static_cast<std::size_t>(fields::item_descriptor(kHeaderFormat.view(), i).width);
  }
  return column;
}
static_assert(header_column_of(5) == kPrintColumns);
static_assert(kHeaderLine.substr(header_column_of(kTimeWordItem), 2) == "ET" &&
              kHeaderLine.substr(header_column_of(kEquinoxItem), 4) == "1950");

// The cells of each printed field (in the order of RowField), and the
// decimals of the item of the work record that edits it.
struct FieldCells {
  std::size_t first;
  std::size_t last;
  int decimals;
};
inline constexpr auto kFieldCells = std::to_array<FieldCells>({
    {kYearFirst, kYearLast, 0},
    {kMonthTens, kMonthUnits, 0},
    {kDayTens, kDayUnits, 0},
    {kDayPoint, kDayHundredths, decimals_of_item(kDayItem)},
    {kHoursTens, kHoursUnits, 0},
    {kMinutesTens, kMinutesUnits, 0},
    {kMinutesPoint, kMinutesHundredths, decimals_of_item(kTimeMinutesItem)},
    {kDecSign, kDecSign, 0},
    {kDegreesTens, kDegreesUnits, 0},
    {kArcMinutesTens, kArcMinutesLast, decimals_of_item(kArcMinutesItem)},
    {kDeltaFirst, kDeltaLast, decimals_of_item(kDeltaItem)},
    {kRFirst, kRLast, decimals_of_item(kRItem)},
    {kElongationFirst, kElongationLast, decimals_of_item(kElongationItem)},
    {kPhaseFirst, kPhaseLast, decimals_of_item(kPhaseItem)},
    {kMagnitudeFirst, kMagnitudeLast, decimals_of_item(kMagnitudeItem)},
});

// Blank digits that become zeros: month tens, day tens, both hour digits,
// both minute-of-time digits, units of delta, r, elongation and phase angle.
inline constexpr auto kZeroWhenBlank = std::to_array<std::size_t>(
    {kMonthTens, kDayTens, kHoursTens, kHoursUnits, kMinutesTens, kMinutesUnits, kDeltaUnits,
     kRUnits, kElongationUnits, kPhaseUnits});

// The cell numbers that the printed row shows, in order.
constexpr std::array<std::size_t, kPrintedCellCount> printed_cells() {
  std::array<std::size_t, kPrintedCellCount> printed{};
  std::size_t next = 0;
  for (std::size_t n = 1; n <= kCellCount; ++n) {
    bool shown = true;
    for (const std::size_t skipped : kUnprintedCells) shown = shown && n != skipped;
    if (shown) printed[next++] = n;
  }
  return printed;
}
inline constexpr auto kPrintedCells = printed_cells();

// From these values on a field cannot show its leading digits; its first
// printed column shows an asterisk.
inline constexpr double kDistanceOverflow = 100.0;
inline constexpr double kMagnitudeOverflowLow = -10.0;
inline constexpr double kMagnitudeOverflowHigh = 100.0;

constexpr char kBlank = ' ';
constexpr char kZero = '0';
constexpr char kMinus = '-';
constexpr char kPlus = '+';
constexpr char kOverflowMark = '*';

char& cell(RowCells& cells, std::size_t number) { return cells.cell[number - 1]; }

void throw_on_failure(const fields::FieldStatus& status, ends::Place at) {
  if (!status.ok()) throw ends::internal_record_failure(status.code, at);
}

// A minus sign that the editing of a small negative number of minutes left
// in the minutes' leading columns; the minus flag says whether one was found.
bool take_declination_minus(RowCells& cells) {
  bool minus = cell(cells, kArcMinutesLead) == kMinus;
  for (const std::size_t n : {kArcMinutesTens, kArcMinutesUnits}) {
    if (cell(cells, n) == kMinus) {
      minus = true;
      cell(cells, n) = kZero;
    }
  }
  return minus;
}

// A blank degree digit becomes a zero; a minus in it moves to the sign place.
void fill_degree_digit(RowCells& cells, std::size_t number) {
  char& digit = cell(cells, number);
  if (digit == kBlank) digit = kZero;
  if (digit == kMinus) {
    digit = kZero;
    cell(cells, kDecSign) = kMinus;
  }
}

void fill_leading_zeros(RowCells& cells) {
  for (const std::size_t n : kZeroWhenBlank) {
    if (cell(cells, n) == kBlank) cell(cells, n) = kZero;
  }
  // A whole day is printed without point and decimals.
  if (cell(cells, kDayHundredths) == kZero && cell(cells, kDayTenths) == kZero) {
    for (const std::size_t n : {kDayPoint, kDayTenths, kDayHundredths}) cell(cells, n) = kBlank;
  }
  for (const std::size_t n : {kArcMinutesTens, kArcMinutesUnits}) {
    if (cell(cells, n) == kBlank) cell(cells, n) = kZero;
  }
  fill_degree_digit(cells, kDegreesUnits);
  fill_degree_digit(cells, kDegreesTens);
  if (cell(cells, kDecSign) == kBlank) cell(cells, kDecSign) = kPlus;
}

void blank_ra_decimals(RaPrecision ra_precision, RowCells& cells) {
  if (ra_precision != RaPrecision::hundredths) cell(cells, kMinutesHundredths) = kBlank;
  if (ra_precision == RaPrecision::whole_minutes) {
    cell(cells, kMinutesTenths) = kBlank;
    cell(cells, kMinutesPoint) = kBlank;
  }
}

void mark_overflows(const EphemerisRow& row, RowCells& cells) {
  if (row.delta >= kDistanceOverflow) cell(cells, kDeltaFirst) = kOverflowMark;
  if (row.r >= kDistanceOverflow) cell(cells, kRFirst) = kOverflowMark;
  if (row.magnitude <= kMagnitudeOverflowLow || row.magnitude >= kMagnitudeOverflowHigh)
    cell(cells, kMagnitudeFirst) = kOverflowMark;
}

// The column (from 0) of each printed cell, in the order of kPrintedCells.
const fields::CharacterColumns& print_columns() {
  static const fields::CharacterColumns kColumns = fields::character_columns(
      fields::format_of<kRowPrintFormat>(), kPrintedCellCount, kPrintColumns);
  return kColumns;
}

// The printed column (from 1) of a printed cell.
std::size_t printed_column_of(std::size_t cell_number) {
  for (std::size_t i = 0; i < kPrintedCellCount; ++i) {
    if (kPrintedCells[i] == cell_number) return print_columns().column[i] + 1;
  }
  throw std::logic_error("a field's cell is not printed");
}

}  // namespace

void edit_row(const EphemerisRow& row, EditRecord& record, RowForm form) {
  using fields::OutItem;
  const auto items = std::to_array<OutItem>(
      {OutItem::of(row.year), OutItem::of(row.month), OutItem::of(row.day),
       OutItem::of(row.ra_hours), OutItem::of(row.ra_minutes), OutItem::of(row.dec_degrees),
       OutItem::of(row.dec_minutes), OutItem::of(row.delta), OutItem::of(row.r),
       OutItem::of(row.elongation), OutItem::of(row.phase_angle), OutItem::of(row.magnitude)});
  // A place-only row shows its date and place alone: the items from delta on
  // are not edited (their cells are blanks; an edit of a number never fails).
  const std::size_t edited = form == RowForm::place_only ? kDeltaItem : items.size();
  throw_on_failure(
      fields::write_internal(std::span<char>(record), fields::format_of<kRowEditFormat>(),
                             std::span<const OutItem>(items).first(edited)),
      ends::place::kEditRecord);
}

RowCells pick_cells(const EditRecord& record) {
  static const fields::CharacterColumns kColumns =
      fields::character_columns(fields::format_of<kRowCellFormat>(), kCellCount, kEditColumns);
  RowCells cells;
  for (std::size_t i = 0; i < kCellCount; ++i) cells.cell[i] = record[kColumns.column[i]];
  return cells;
}

void rework_cells(const EphemerisRow& row, RowForm form, RowCells& cells) {
  const bool minus = take_declination_minus(cells);
  fill_leading_zeros(cells);
  blank_ra_decimals(row.ra_precision, cells);
  if (minus) cell(cells, kDecSign) = kMinus;
  if (form == RowForm::place_only) {
    for (std::size_t n = kDeltaFirst; n <= kCellCount; ++n) cell(cells, n) = kBlank;
  }
  mark_overflows(row, cells);
}

void lay_out_row(const RowCells& cells, PrintRecord& out) {
  const fields::CharacterColumns& columns = print_columns();
  // The columns that the format skips, and those after its last item, are blanks.
  out.fill(kBlank);
  for (std::size_t i = 0; i < kPrintedCellCount; ++i)
    out[columns.column[i]] = cells.cell[kPrintedCells[i] - 1];
}

ColumnSpan printed_columns(RowField field) {
  const FieldCells& cells = kFieldCells[static_cast<std::size_t>(field)];
  return {printed_column_of(cells.first), printed_column_of(cells.last)};
}

int printed_decimals(RowField field) {
  return kFieldCells[static_cast<std::size_t>(field)].decimals;
}

PrintRecord header_line(TimeScale scale, Equinox equinox) {
  using fields::OutItem;
  const auto piece = [](std::size_t item) {
    const std::size_t first = header_column_of(item);
    return kHeaderLine.substr(first, header_column_of(item + 1) - first);
  };
  const std::string_view time_word = scale == TimeScale::universal ? "UT" : piece(kTimeWordItem);
  const std::string_view year = equinox == Equinox::j2000     ? "2000"
                                : equinox == Equinox::of_date ? "date"
                                                              : piece(kEquinoxItem);
  const auto items =
      std::to_array<OutItem>({OutItem::of(piece(0)), OutItem::of(time_word), OutItem::of(piece(2)),
                              OutItem::of(year), OutItem::of(piece(4))});
  PrintRecord line{};
  throw_on_failure(
      fields::write_internal(std::span<char>(line), fields::format_of<kHeaderFormat>(), items),
      ends::place::kHeaderRecord);
  return line;
}

void make_print_record(const EphemerisRow& row, RowForm form, PrintRecord& out) {
  EditRecord record{};
  edit_row(row, record, form);
  RowCells cells = pick_cells(record);
  rework_cells(row, form, cells);
  lay_out_row(cells, out);
}

}  // namespace mpeph::table
