/*
 * Decides from an element file's leading lines whether it holds an ELS.IN line or a catalogue, and
 * gives back the raw first line or the elements of one catalogue object. The unit is read forward
 * only: the line that settles the question is handed on with its number, and the catalogue scan
 * continues from there in the same unit. The chosen line is parsed again for its elements, so that
 * a bad field becomes a rejection naming file, line and field. Because the first line is consumed
 * by then, a caller must take it from `first_record`, not from the unit.
 */
#include "driver/element_input.h"

#include <string_view>
#include <variant>

#include "catalogue/catalogue_file.h"
#include "catalogue/mpc_line.h"
#include "elements/catalogue_elements.h"
#include "elements/element_diagnosis.h"
#include "ends/explain.h"

namespace mpeph::driver {
namespace {

using catalogue::kCatalogueColumns;
using Kind = ElementInput::Kind;

constexpr std::string_view kByteOrderMark = "\xef\xbb\xbf";
constexpr std::string_view kPickHint =
    "name the object with --object (its designation, number or name as the catalogue writes it)";

// The next line of the unit, as far as a catalogue line reaches.
enum class Next { line, end, failed };
// `line` changes only when Next::line is returned; the end of the file is tested before ok() so
// that it isn't taken for a failed read.
Next next_line(units::InputUnit& unit, std::string& line) {
  std::string_view record;
  const fields::FieldStatus status = unit.next_record(kCatalogueColumns, record);
  if (status.kind == fields::FieldStatus::Kind::end_of_file) return Next::end;
  if (!status.ok()) return Next::failed;
  line.assign(record);
  return Next::line;
}

// Looking like a catalogue line is enough, even if parsing fails: a damaged line is then rejected
// with its field named, not passed over as header text.
bool is_catalogue_line(std::string_view line) {
  return elements::looks_like_catalogue_line(line) ||
         std::holds_alternative<catalogue::SourceOrbit>(catalogue::parse_mpc_line(line));
}

// Whether the program takes the line as an ELS.IN line: read without a
// report and within its ranges.
bool is_els_line(std::string_view line) {
  try {
    return elements::read_element_record(line).outcome == elements::RecordOutcome::accepted;
  } catch (const ends::RunEnd&) {
    // The report is dropped here without loss: the line still goes back as `els_line`, and reading
    // it again in the caller throws the report with the file and line added.
    return false;
  }
}

std::string at_line(const std::string& file, std::size_t number) {
  return file + " line " + std::to_string(number);
}

elements::ElementResult rejected(ends::Cause cause) {
  elements::ElementResult r;
  r.outcome = elements::RecordOutcome::rejected;
  r.rejection = std::move(cause);
  return r;
}

// The catalogue's lines from `line`, line `number` of the file, on: the
// object's, picked by name or as the one object of the file.
ElementInput read_catalogue(units::InputUnit& unit, std::string line, std::size_t number,
                            const std::optional<std::string>& object) {
  const std::string& file = unit.file_name();
  ElementInput input;
  input.kind = Kind::catalogue;
  std::optional<std::size_t> found;
  std::string found_line;
  std::size_t records = 0;
  bool in_header = true;
  for (bool first = true;; first = false) {
    if (!first) {
      ++number;
      const Next next = next_line(unit, line);
      if (next == Next::failed) {
        // Without `object` this holds even when an object was already found, since the rest of the
        // file could not be checked for a second one.
        input.kind = Kind::unreadable;
        input.line_number = number;
        return input;
      }
      if (next == Next::end) break;
    }
    if (catalogue::is_blank_line(line)) continue;
    if (in_header && catalogue::is_header_end(line)) {
      in_header = false;
      continue;
    }
    if (!is_catalogue_line(line)) continue;  // a header's text, or a line of no catalogue
    in_header = false;
    ++records;
    if (object) {
      // Lines that don't match still count in `records`, which the "holds no object named" message
      // reports.
      if (!catalogue::names_object(line, *object)) continue;
    } else if (found) {
      input.result = rejected(ends::Cause::of(
          file + " holds more than one object: line " + std::to_string(*found) + " (" +
              ends::quoted(ends::printable(catalogue::written_designation(found_line))) +
              ") and line " + std::to_string(number) + " (" +
              ends::quoted(ends::printable(catalogue::written_designation(line))) + ")",
          std::string(kPickHint)));
      return input;
    }
    found = number;
    found_line = line;
    // A named object ends the scan at its first match; without a name the scan must reach the end
    // to show that there is no second object.
    if (object) break;
  }
  if (!found) {
    input.result = rejected(ends::Cause::of(
        object ? file + " holds no object named " + ends::quoted(ends::printable(*object)) + " (" +
                     std::to_string(records) + " catalogue lines read)"
               : file + " holds no line of an MPC catalogue (MPCORB.DAT or CometEls.txt) after "
                        "its header"));
    return input;
  }
  input.line_number = *found;
  input.result = object_elements(file, *found, found_line);
  return input;
}

}  // namespace

elements::ElementResult object_elements(const std::string& file, std::size_t number,
                                        std::string_view line) {
  const auto parsed = catalogue::parse_mpc_line(line);
  const std::string where = at_line(file, number) + ", ";
  if (const auto* e = std::get_if<catalogue::FieldError>(&parsed)) {
    return rejected(ends::Cause::of(where + e->field + ": " + ends::printable(e->reason)));
  }
  const elements::CatalogueElements c =
      elements::catalogue_elements(line, std::get<catalogue::SourceOrbit>(parsed));
  if (!c.elements) {
    return rejected(
        ends::Cause::of(where + c.error.field + ": " + ends::printable(c.error.reason)));
  }
  elements::ElementResult r;
  r.outcome = elements::RecordOutcome::accepted;
  r.elements = *c.elements;
  return r;
}

ElementInput read_element_input(units::InputUnit& unit, const std::optional<std::string>& object) {
  ElementInput input;
  std::string first;
  const Next next = next_line(unit, first);
  if (next != Next::line) {
    input.kind = next == Next::end ? Kind::no_line : Kind::unreadable;
    input.line_number = 1;
    return input;
  }
  // Left in place, the mark's three bytes would shift every column of the line.
  if (first.starts_with(kByteOrderMark)) first.erase(0, kByteOrderMark.size());
  // A given `object` makes the file a catalogue whatever its first line is, so a header there is
  // simply passed over.
  if (object || is_catalogue_line(first)) return read_catalogue(unit, first, 1, object);
  if (is_els_line(first)) {
    input.kind = Kind::els_line;
    input.first_record = first;
    return input;
  }
  // Neither: the start of a catalogue's header, or an ELS.IN line that the
  // program refuses (with its report).  What follows tells which.
  input.first_record = first;
  std::string line;
  for (std::size_t number = 2;; ++number) {
    const Next more = next_line(unit, line);
    // The end and a failed read both stop the search, and the file is then taken as an ELS.IN
    // line.
    if (more != Next::line) break;
    if (catalogue::is_header_end(line) || is_catalogue_line(line)) {
      return read_catalogue(unit, line, number, object);
    }
  }
  input.kind = Kind::els_line;
  return input;
}

}  // namespace mpeph::driver
