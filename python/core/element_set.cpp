#include "element_set.h"

#include "driver/run.h"
#include "units/units.h"

namespace mpeph::python {

std::variant<ElementSet, RequestError> element_set_of_els_line(const std::string& line) {
  units::StringSource source(line);
  driver::ElementLine read = driver::read_element_line(source);
  if (!read.elements) return RequestError{read.words, read.status};
  return ElementSet{std::move(*read.elements), line};
}

}  // namespace mpeph::python
