// A date of the calendar as a user types it, the one form every program of
// mpeph takes: "YYYY-MM-DD", "YYYY-MM-DD.ddddd" (a decimal fraction of the
// day) or "YYYY-MM-DDTHH:MM[:SS]" (a time of day).
//
// Years 0000 to 9999 in astronomical numbering (year 0 is 1 B.C.); the
// Julian calendar before 1582 October 15, the Gregorian from then on, so the
// ten days 1582 October 5-14 are no dates.  The result is a Julian Date in
// whatever time scale the caller reads the date in: the text carries none.
#pragma once

#include <optional>
#include <string_view>

namespace mpeph::text {

// The forms of a date, as messages name them.
inline constexpr std::string_view kDateForms =
    "YYYY-MM-DD, YYYY-MM-DD.ddddd or YYYY-MM-DDTHH:MM[:SS]";

// The fraction of the day after "YYYY-MM-DD": ".ddddd", "THH:MM" or
// "THH:MM:SS"; nothing after the day is 0.  Nothing when the text is no
// such fraction.
std::optional<double> day_fraction(std::string_view rest);

// A date of one of the forms above as a Julian Date, checked against the
// calendar; nothing when the text is not such a date.
std::optional<double> parse_date(std::string_view text);

}  // namespace mpeph::text
