// The date and step dialogue.
#pragma once

#include <optional>

#include "driver/diagnostics.h"
#include "ends/run_end.h"
#include "units/console.h"

namespace mpeph::driver {

// How a table's dates follow from its span (table_dates.h): the dialogue's
// repeated addition of the step, or the multiples of the step from the
// initial date of a table given by options.
enum class DateRule { repeated_addition, multiples_of_step };

struct TableSpan {
  double start_jd = 0.0;
  double end_jd = 0.0;
  double step_days = 0.0;  // always greater than 0
  DateRule rule = DateRule::repeated_addition;
};

inline constexpr double kDefaultStartJd = 2447800.5;  // 1989 October 1.0
inline constexpr double kDefaultEndJd = 2447960.5;    // 1990 March 10.0
inline constexpr double kDefaultStepDays = 10.0;

// What the dialogue gives: the span, or nothing when an answer is rejected
// ("Input wrong"), with the reason: which answer, what was typed, which
// field and why.
struct DialogueOutcome {
  std::optional<TableSpan> span;
  ends::Cause rejection;
};

// Asks for the first and last date of the table and for the step.  An empty
// date answer, or a year of 0 or less or of 3000 or more, selects the default
// dates; a step of 0 or less selects the default step.
// Rejects ("Input wrong"): end of input, a read error, a month outside
// 1..12, a day outside 1.0 <= day < 32.0, an unreadable day or step, an
// initial date after the final date.
// An answer that reads differently from how it looks (a blank inside a
// field counts as a zero, a character other than the point in the point's
// column, a day past the month's end, a typed year that selects the
// defaults) gets a note on `notes`; the dialogue goes on as before.
DialogueOutcome ask_dates_and_step(units::Console& console, const ErrorLines& notes);

}  // namespace mpeph::driver
