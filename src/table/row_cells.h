// The cells of a printed row: the characters that the printer picks out of
// the work record (kRowCellFormat of row_format.h) and reworks, numbered 1 to
// 56 as the cell format picks them.  Each number is worked out here, when the
// program compiles, from the column of the work record that the cell holds:
// a changed format moves its cells with it, and a cell the formats no longer
// pick stops the build.
#pragma once

#include <array>
#include <cstddef>

#include "fields/format.h"
#include "table/row_format.h"

namespace mpeph::table {

inline constexpr std::size_t kCellCount = 56;
static_assert(fields::item_columns(kRowCellFormat.view(), kCellCount - 1).width == 1 &&
                  fields::item_columns(kRowCellFormat.view(), kCellCount).width == 0,
              "the cell format picks kCellCount single characters");

namespace cells {

// The column of the work record (from 1) that each cell picks: cell n at
// [n - 1].  Worked out in one pass, so that the lookups below stay cheap.
consteval std::array<std::size_t, kCellCount> cell_columns() {
  std::array<std::size_t, kCellCount> columns{};
  for (std::size_t i = 0; i < kCellCount; ++i) {
    columns[i] = fields::item_columns(kRowCellFormat.view(), i).first;
  }
  return columns;
}
inline constexpr std::array<std::size_t, kCellCount> kCellColumns = cell_columns();

// The number of the cell that picks column `column` (from 1) of the work
// record; a column that no cell picks is not a constant (the build stops).
consteval std::size_t cell_at_column(std::size_t column) {
  for (std::size_t i = 0; i < kCellCount; ++i) {
    if (kCellColumns[i] == column) return i + 1;
  }
  throw "no cell picks this column of the work record";
}

// The columns of item `item` of the work record.
consteval fields::ItemColumns edit_columns(std::size_t item) {
  return fields::item_columns(kRowEditFormat.view(), item);
}

// The cell of the character `from_last` columns before the last of an item
// (0: its last character).
consteval std::size_t cell_of(std::size_t item, std::size_t from_last) {
  const fields::ItemColumns at = edit_columns(item);
  return cell_at_column(at.first + at.width - 1 - from_last);
}

// The point of a number edited with F (it stands `decimals` columns before
// the last; for F w.0 it is the last), and the cell `before` columns before
// it (1: the units, 2: the tens, ...).
consteval std::size_t point_of(std::size_t item) {
  return cell_of(item, static_cast<std::size_t>(decimals_of_item(item)));
}
consteval std::size_t before_point(std::size_t item, std::size_t before) {
  return cell_of(item, static_cast<std::size_t>(decimals_of_item(item)) + before);
}

// The first and the last cell that the cell format picks out of an item.
consteval std::size_t first_of(std::size_t item) {
  const fields::ItemColumns at = edit_columns(item);
  for (std::size_t i = 0; i < kCellCount; ++i) {
    if (kCellColumns[i] >= at.first && kCellColumns[i] < at.first + at.width) return i + 1;
  }
  throw "the cell format picks nothing of this item";
}
consteval std::size_t last_of(std::size_t item) { return cell_of(item, 0); }

}  // namespace cells

// The cells that the rework looks at, and the first and last cells of the
// printed fields.
inline constexpr std::size_t kYearFirst = cells::first_of(kYearItem);
inline constexpr std::size_t kYearLast = cells::last_of(kYearItem);
inline constexpr std::size_t kMonthTens = cells::cell_of(kMonthItem, 1);
inline constexpr std::size_t kMonthUnits = cells::last_of(kMonthItem);
inline constexpr std::size_t kDayTens = cells::before_point(kDayItem, 2);
inline constexpr std::size_t kDayUnits = cells::before_point(kDayItem, 1);
inline constexpr std::size_t kDayPoint = cells::point_of(kDayItem);
inline constexpr std::size_t kDayTenths = cells::cell_of(kDayItem, 1);
inline constexpr std::size_t kDayHundredths = cells::last_of(kDayItem);
inline constexpr std::size_t kHoursTens = cells::before_point(kHoursItem, 2);
inline constexpr std::size_t kHoursUnits = cells::before_point(kHoursItem, 1);
inline constexpr std::size_t kHoursPoint = cells::point_of(kHoursItem);
inline constexpr std::size_t kMinutesTens = cells::before_point(kTimeMinutesItem, 2);
inline constexpr std::size_t kMinutesUnits = cells::before_point(kTimeMinutesItem, 1);
inline constexpr std::size_t kMinutesPoint = cells::point_of(kTimeMinutesItem);
inline constexpr std::size_t kMinutesTenths = cells::cell_of(kTimeMinutesItem, 1);
inline constexpr std::size_t kMinutesHundredths = cells::last_of(kTimeMinutesItem);
inline constexpr std::size_t kDecSign = cells::before_point(kDegreesItem, 3);
inline constexpr std::size_t kDegreesTens = cells::before_point(kDegreesItem, 2);
inline constexpr std::size_t kDegreesUnits = cells::before_point(kDegreesItem, 1);
inline constexpr std::size_t kDegreesPoint = cells::point_of(kDegreesItem);
// The first column of the minutes of arc: a two-digit value's minus.
inline constexpr std::size_t kArcMinutesLead = cells::first_of(kArcMinutesItem);
inline constexpr std::size_t kArcMinutesTens = cells::before_point(kArcMinutesItem, 2);
inline constexpr std::size_t kArcMinutesUnits = cells::before_point(kArcMinutesItem, 1);
inline constexpr std::size_t kArcMinutesLast = cells::last_of(kArcMinutesItem);
inline constexpr std::size_t kDeltaFirst = cells::first_of(kDeltaItem);  // a short row blanks
inline constexpr std::size_t kDeltaLast = cells::last_of(kDeltaItem);    // from here on
inline constexpr std::size_t kDeltaUnits = cells::before_point(kDeltaItem, 1);
inline constexpr std::size_t kRFirst = cells::first_of(kRItem);
inline constexpr std::size_t kRLast = cells::last_of(kRItem);
inline constexpr std::size_t kRUnits = cells::before_point(kRItem, 1);
inline constexpr std::size_t kElongationFirst = cells::first_of(kElongationItem);
inline constexpr std::size_t kElongationLast = cells::last_of(kElongationItem);
inline constexpr std::size_t kElongationUnits = cells::before_point(kElongationItem, 1);
inline constexpr std::size_t kPhaseFirst = cells::first_of(kPhaseItem);
inline constexpr std::size_t kPhaseLast = cells::last_of(kPhaseItem);
inline constexpr std::size_t kPhaseUnits = cells::before_point(kPhaseItem, 1);
inline constexpr std::size_t kMagnitudeFirst = cells::first_of(kMagnitudeItem);
inline constexpr std::size_t kMagnitudeLast = cells::last_of(kMagnitudeItem);
// The rework blanks the tenths and hundredths of a whole day, and those of
// the minutes of time that the precision of right ascension leaves out.
static_assert(decimals_of_item(kDayItem) == 2 && decimals_of_item(kTimeMinutesItem) == 2);
static_assert(kMagnitudeLast == kCellCount, "the row's last cell is the magnitude's last");

// Cells that the printed row leaves out: the point of the hours, the point
// of the degrees and the lead column of the minutes of arc; the print format
// lays out all the others, in order.
inline constexpr std::size_t kUnprintedCells[] = {kHoursPoint, kDegreesPoint, kArcMinutesLead};
inline constexpr std::size_t kPrintedCellCount = kCellCount - std::size(kUnprintedCells);
static_assert(fields::item_columns(kRowPrintFormat.view(), kPrintedCellCount - 1).width == 1 &&
                  fields::item_columns(kRowPrintFormat.view(), kPrintedCellCount).width == 0,
              "the print format lays out every cell but the unprinted ones");

}  // namespace mpeph::table
