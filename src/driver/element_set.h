// The element set of a run: of the first line of ELS.IN (or of the file
// --elements names), or the end that line makes.
#pragma once

#include <optional>
#include <string>
#include <variant>

#include "elements/element_record.h"
#include "ends/run_end.h"
#include "units/units.h"

namespace mpeph::driver {

// The element set of the unit's first line, or the end that line makes: no
// line (the stop), a value out of range ("Input wrong").  A field or a unit
// that fails throws its report.
std::variant<elements::OrbitElements, ends::RunEnd> element_set(units::InputUnit& unit);

// The element set of a file named by --elements: of its first line when that
// is an ELS.IN line, else of the catalogue's object `object` names.
std::variant<elements::OrbitElements, ends::RunEnd> named_element_set(
    units::InputUnit& unit, const std::optional<std::string>& object);

}  // namespace mpeph::driver
