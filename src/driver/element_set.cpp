#include "driver/element_set.h"

#include <array>
#include <string>
#include <utility>

#include "driver/element_input.h"
#include "elements/element_layouts.h"
#include "elements/element_record.h"
#include "ends/explain.h"
#include "fields/format.h"

namespace mpeph::driver {

namespace {

using ends::EndKind;
using ends::RunEnd;
using fields::InItem;

// The element line as it is read.
constexpr fields::FormatLiteral kElementLineFormat{" (A94)\r"};
static_assert(fields::item_descriptor(kElementLineFormat.view(), 0).width ==
              static_cast<int>(elements::kRecordLength));

enum class RecordRead { line, no_line };

// The end of a run whose element file cannot be read at its line
// `line_words` ("the first line", "line 12"): the system's reason, or a line
// without an end within the limit.
[[noreturn]] void unreadable_line(const units::InputUnit& unit, int code,
                                  const std::string& line_words) {
  const bool unreadable = code == units::kNoDataCode;
  const std::string& name = unit.file_name();
  const std::string what = "cannot read " + line_words + " of " + name;
  ends::Cause cause = ends::Cause::system(what, unreadable ? unit.system_error() : 0);
  if (unit.line_without_end()) {
    cause = ends::Cause::of(
        what + ": no line end in its first " + std::to_string(units::kMaxLineBytes) + " bytes",
        name + " must be a text file whose first line is the element line");
  }
  throw ends::unit_failure(code, unreadable ? ends::kClassOperation : ends::kClassDataFormat, name,
                           std::move(cause));
}

// The first line of the unit's file as the record "(A94)" reads it, from
// the unit itself or from that line held back (under --elements).
RecordRead read_first_line(fields::RecordSource& source, const units::InputUnit& unit,
                           std::string& record) {
  record.assign(elements::kRecordLength, ' ');
  const std::array<InItem, 1> items = {InItem::of(record)};
  const fields::FieldStatus status =
      fields::read_fields(source, fields::format_of<kElementLineFormat>(), items);
  if (status.kind == fields::FieldStatus::Kind::end_of_file) return RecordRead::no_line;
  if (!status.ok()) unreadable_line(unit, status.code, "the first line");
  return RecordRead::line;
}

// The first line of a file under --elements, held back while the lines
// after it told whether the file is a catalogue: the one record it gives.
class HeldRecord final : public fields::RecordSource {
 public:
  explicit HeldRecord(std::string_view record) : record_(record) {}
  fields::FieldStatus next_record(std::size_t max_columns, std::string_view& record) override {
    if (given_) return fields::FieldStatus::end();
    given_ = true;
    record = record_.substr(0, max_columns);
    return fields::FieldStatus::success();
  }

 private:
  std::string_view record_;
  bool given_ = false;
};

// The cause of an end that the element line brought about, with the file
// and the line: "ELS.IN line 1, columns 91-92 (...)"; a cause that names no
// field gets the line as where it happened.
ends::Cause element_line_cause(const units::InputUnit& unit, ends::Cause cause) {
  const std::string line = unit.file_name() + " line 1";
  if (cause.what.empty()) {
    cause.during = "on " + line;
  } else {
    cause.what = line + ", " + cause.what;
  }
  return cause;
}

elements::ElementResult read_elements(const units::InputUnit& unit, const std::string& record) {
  try {
    return elements::read_element_record(record);
  } catch (RunEnd& end) {
    end.cause = element_line_cause(unit, std::move(end.cause));
    throw;
  }
}

// The element set of the unit's first line, or the end that line makes: no
// line (the stop), a value out of range ("Input wrong").  A field or a unit
// that fails throws its report.
RunEnd holds_no_line(const units::InputUnit& unit) {
  const std::string& name = unit.file_name();
  return ends::plain_end(
      EndKind::stop, {},
      ends::Cause::of(
          name + " holds no line: it is empty, or a Ctrl-Z ends it before its first line",
          "the element line must be the first line of " + name));
}

std::variant<elements::OrbitElements, RunEnd> element_set(units::InputUnit& unit,
                                                          fields::RecordSource& source) {
  std::string record;
  if (read_first_line(source, unit, record) == RecordRead::no_line) return holds_no_line(unit);
  elements::ElementResult element = read_elements(unit, record);
  if (element.outcome == elements::RecordOutcome::rejected) {
    return ends::plain_end(EndKind::input_wrong, {}, element_line_cause(unit, element.rejection));
  }
  return std::move(element.elements);
}

}  // namespace

std::variant<elements::OrbitElements, RunEnd> element_set(units::InputUnit& unit) {
  return element_set(unit, unit);
}

// The element set of a file named by --elements: of its first line when that
// is an ELS.IN line, else of the catalogue's object.
std::variant<elements::OrbitElements, RunEnd> named_element_set(
    units::InputUnit& unit, const std::optional<std::string>& object) {
  ElementInput input = read_element_input(unit, object);
  switch (input.kind) {
    case ElementInput::Kind::no_line:
      return holds_no_line(unit);
    case ElementInput::Kind::unreadable:
      unreadable_line(unit, units::kNoDataCode,
                      input.line_number == 1 ? std::string("the first line")
                                             : "line " + std::to_string(input.line_number));
    case ElementInput::Kind::catalogue:
      if (input.result.outcome == elements::RecordOutcome::rejected) {
        return ends::plain_end(EndKind::input_wrong, {}, std::move(input.result.rejection));
      }
      return std::move(input.result.elements);
    case ElementInput::Kind::els_line:
      break;
  }
  HeldRecord held(input.first_record);
  return element_set(unit, held);
}

}  // namespace mpeph::driver
