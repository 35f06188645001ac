// An object's elements as the module holds them: decoded once, and the line
// they came from, so that the classic table can be run from that line.
#pragma once

#include <optional>
#include <string>
#include <variant>

#include "elements/element_record.h"
#include "run_options.h"

namespace mpeph::python {

struct ElementSet {
  elements::OrbitElements elements;
  // The ELS.IN line the set was read from; the classic run reads it again.
  std::string els_line;
};

// The set of an ELS.IN line, read and tested as the program reads the first
// line of ELS.IN; or the words and status of the end that line makes.
std::variant<ElementSet, RequestError> element_set_of_els_line(const std::string& line);

}  // namespace mpeph::python
