/*
 * Sends each line of the table to the console and then to the table file, so the console has been
 * given a line before a failure of the file can throw. Formatted lines meet in the item form of
 * write_both, which takes one format for each destination; plain lines go round the formats. A row
 * is first built by make_print_record in a local record, and the overload chosen decides between
 * the fixed-width and the free-length formats.
 */
#include "table/table_output.h"

#include <array>
#include <string>

#include "ends/run_end.h"
#include "table/table.h"

namespace mpeph::table {
namespace {

// A line of the table: after a blank carriage-control column on the console.
constexpr fields::FormatLiteral kConsoleLineFormat{" (1X,A75)\r"};
constexpr fields::FormatLiteral kFileLineFormat{" (A75)\r"};
constexpr fields::FormatLiteral kConsoleLongFormat{" (1X,A)\r"};
constexpr fields::FormatLiteral kFileLongFormat{" (A)\r"};

}  // namespace

void write_both(const TableOutput& out, const fields::FormatText& console_format,
                const fields::FormatText& file_format, std::string_view text) {
  const std::array<fields::OutItem, 1> items = {fields::OutItem::of(text)};
  // The array converts to a span, not to a string_view, so this call picks the overload for items
  // and does not recurse.
  write_both(out, console_format, file_format, items);
}

void write_both(const TableOutput& out, const fields::FormatText& console_format,
                const fields::FormatText& file_format, std::span<const fields::OutItem> items) {
  fields::write_fields(out.console, console_format, items);
  const fields::FieldStatus status = fields::write_fields(out.table_unit, file_format, items);
  if (!status.ok()) {
    // For this code the unit supplies its own report; any other code becomes a data-format failure
    // that names the file.
    if (status.code == units::kCannotCreateCode) throw out.table_unit.failure();
    throw ends::unit_failure(
        status.code, ends::kClassDataFormat, out.table_unit.file_name(),
        ends::Cause::of("cannot edit a line of " + out.table_unit.file_name()));
  }
}

void write_table_line(const TableOutput& out, std::string_view text) {
  write_both(out, fields::format_of<kConsoleLineFormat>(), fields::format_of<kFileLineFormat>(),
             text);
}

void write_plain_line(const TableOutput& out, std::string_view text) {
  out.console.write_line(text);
  if (!out.table_unit.deliver(text).ok()) throw out.table_unit.failure();
}

void write_long_line(const TableOutput& out, std::string_view text) {
  write_both(out, fields::format_of<kConsoleLongFormat>(), fields::format_of<kFileLongFormat>(),
             text);
}

void write_table_row(const TableOutput& out, const EphemerisRow& row, RowForm form,
                     std::string_view after) {
  PrintRecord line{};
  make_print_record(row, form, line);
  // The record carries no terminating null, so its length is passed along.
  std::string text(line.data(), line.size());
  text += after;
  // With text after it the row can pass 75 columns, hence the formats without a width.
  write_long_line(out, text);
}

void write_table_row(const TableOutput& out, const EphemerisRow& row, RowForm form) {
  PrintRecord line{};
  make_print_record(row, form, line);
  write_table_line(out, std::string_view(line.data(), line.size()));
}

}  // namespace mpeph::table
