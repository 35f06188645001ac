#include "element_set.h"

#include "driver/run.h"
#include "els/convert.h"
#include "els/stream.h"
#include "units/units.h"

namespace mpeph::python {

std::variant<ElementSet, RequestError> element_set_of_els_line(const std::string& line) {
  units::StringSource source(line);
  driver::ElementLine read = driver::read_element_line(source);
  if (!read.elements) return RequestError{read.words, read.status};
  return ElementSet{std::move(*read.elements), line, {}};
}

std::variant<ElementSet, RequestError> element_set_of_mpc_line(const std::string& line) {
  constexpr int kLineSkipped = 1;
  std::string_view text = line;
  text = text.substr(0, text.find_first_of("\r\n"));
  if (text.size() > els::kMaxInputColumns) text = text.substr(0, els::kMaxInputColumns);
  const auto converted = els::convert_mpc_line(text, els::ConvertOptions{});
  if (const auto* error = std::get_if<catalogue::FieldError>(&converted)) {
    return RequestError{els::shown(error->field + ": " + error->reason), kLineSkipped};
  }
  auto set = element_set_of_els_line(std::get<els::ConvertedLine>(converted).text);
  if (ElementSet* made = std::get_if<ElementSet>(&set)) made->mpc_line = std::string(text);
  return set;
}

}  // namespace mpeph::python
