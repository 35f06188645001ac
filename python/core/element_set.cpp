/*
 * Turns one line of text into an ElementSet, or into a RequestError with the words and exit status
 * of the refusal. Both readers leave the parsing and testing to the driver and keep the source
 * line beside the decoded elements. Only one of the two line fields is filled, and classic_text
 * later chooses its way of reading by whether mpc_line is empty.
 */
#include "element_set.h"

#include "catalogue/catalogue_file.h"
#include "driver/element_input.h"
#include "driver/run.h"
#include "elements/element_diagnosis.h"
#include "ends/explain.h"
#include "units/units.h"

namespace mpeph::python {

std::variant<ElementSet, RequestError> element_set_of_els_line(const std::string& line) {
  units::StringSource source(line);
  driver::ElementLine read = driver::read_element_line(source);
  if (!read.elements) {
    // The program's words tell a user of the shell to convert a catalogue's
    // line with mpeph-els; from Python the line is read as it is.
    const std::string_view first = std::string_view(line).substr(0, line.find_first_of("\r\n"));
    // Only the first line is tested, without its line ending; with no CR or LF in the text, substr
    // takes all of it.
    if (elements::looks_like_catalogue_line(first)) {
      return RequestError{read.words + "; from Python, mpeph.Elements.from_mpc(line) reads it",
                          read.status};
    }
    return RequestError{read.words, read.status};
  }
  // The line is kept as it was given, and the empty mpc_line marks the set as coming from ELS.IN.
  return ElementSet{std::move(*read.elements), line, {}};
}

std::variant<ElementSet, RequestError> element_set_of_mpc_line(const std::string& line,
                                                               const std::string& file,
                                                               std::size_t number) {
  std::string_view text = line;
  text = text.substr(0, text.find_first_of("\r\n"));
  if (text.size() > catalogue::kCatalogueColumns) {
    text = text.substr(0, catalogue::kCatalogueColumns);
  }
  elements::ElementResult read = driver::object_elements(file, number, text);
  if (read.outcome == elements::RecordOutcome::rejected) {
    const ends::RunEnd end = ends::plain_end(ends::EndKind::input_wrong, {}, read.rejection);
    return RequestError{ends::printable(ends::plain_words(end)), driver::exit_status(end)};
  }
  // What is kept is the cut text that was decoded, not the caller's whole line, so a later classic
  // run reads the same columns. It is copied because text is only a view into the argument.
  return ElementSet{std::move(read.elements), {}, std::string(text)};
}

}  // namespace mpeph::python
