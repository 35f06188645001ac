// The lines of the table on their way out: each goes to the console (after a
// blank carriage-control column) and then, the same text, to EPH.OUT.
#pragma once

#include <span>
#include <string_view>

#include "fields/format.h"
#include "table/ephemeris_row.h"
#include "table/table.h"
#include "units/console.h"
#include "units/units.h"

namespace mpeph::table {

// The two destinations of every line of the table.
struct TableOutput {
  units::Console& console;
  units::OutputUnit& table_unit;
};

// One line to the console with console_format, then to EPH.OUT with
// file_format.  A failure of EPH.OUT throws ends::RunEnd with the unit's
// report.
void write_both(const TableOutput& out, const fields::FormatText& console_format,
                const fields::FormatText& file_format, std::string_view text);
// The same with several items.
void write_both(const TableOutput& out, const fields::FormatText& console_format,
                const fields::FormatText& file_format, std::span<const fields::OutItem> items);

// A 75-column line of the table: "(1X,A75)" to the console, "(A75)" to EPH.OUT.
void write_table_line(const TableOutput& out, std::string_view text);

// A plain line of the rows for programs: to the console and to the table
// file as it is, each ending it with a line feed alone (the file opened with
// units::LineForm::plain).  A failure of the file throws ends::RunEnd with
// the unit's report.
void write_plain_line(const TableOutput& out, std::string_view text);

// A line of any length: "(1X,A)" to the console, "(A)" to EPH.OUT (the
// lines of a table with the sky's columns, and the lines after its rows).
void write_long_line(const TableOutput& out, std::string_view text);

// One row of the table, in the given form: its printed record
// (make_print_record) written with write_table_line.
void write_table_row(const TableOutput& out, const EphemerisRow& row, RowForm form);

// One row of the table followed by the text of further columns (the sky's),
// written with write_long_line.
void write_table_row(const TableOutput& out, const EphemerisRow& row, RowForm form,
                     std::string_view after);

}  // namespace mpeph::table
