// The date and step dialogue.
#pragma once

#include <optional>

#include "units/console.h"

namespace mpeph::driver {

struct TableSpan {
  double start_jd = 0.0;
  double end_jd = 0.0;
  double step_days = 0.0;  // always greater than 0
};

inline constexpr double kDefaultStartJd = 2447800.5;  // 1989 October 1.0
inline constexpr double kDefaultEndJd = 2447960.5;    // 1990 March 10.0
inline constexpr double kDefaultStepDays = 10.0;

// Asks for the first and last date of the table and for the step.  An empty
// date answer, or a year of 0 or less or of 3000 or more, selects the default
// dates; a step of 0 or less selects the default step.
// Returns the span, or nothing when an answer is rejected ("Input wrong"):
// end of input, a read error, a month outside 1..12, a day outside
// 1.0 <= day < 32.0, an unreadable day or step, an initial date after the
// final date.
std::optional<TableSpan> ask_dates_and_step(units::Console& console);

}  // namespace mpeph::driver
