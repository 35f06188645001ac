// What a table file that could not take more rows keeps, in words.
#pragma once

#include <string>

#include "rows/row_text.h"
#include "units/units.h"

namespace mpeph::driver {

// What the table file of `unit` keeps against what the console shows: its
// whole rows, the last of them, and its Ctrl-Z ("EPH.OUT keeps 264 of the
// 850 rows the console shows, to the row of 1990 09 21, and its Ctrl-Z").
std::string kept_rows_words(const units::OutputUnit& unit, rows::Format format);

}  // namespace mpeph::driver
