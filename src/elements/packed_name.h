// Decoding of the five-character packed identification of an element line
// into the nine-character object name of the table heading.
#pragma once

#include <string>
#include <string_view>

namespace mpeph::elements {

// packed: the five characters of columns 1 to 5.  Returns the nine-character
// name (survey designation, permanent number or provisional designation).
// Every combination of characters yields a name.
std::string decode_packed_field(std::string_view packed);

}  // namespace mpeph::elements
