// The run's lines on standard error: one for every end that is not a
// finished table, a note for an answer read differently from how it looks,
// one when the console goes away.  Each is "mpeph: " and plain words; the
// console and EPH.OUT never see them.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "units/units.h"

namespace mpeph::driver {

class ErrorLines {
 public:
  // sink: standard error, or null to drop the lines.
  explicit ErrorLines(units::ByteSink* sink) : sink_(sink) {}
  // Writes "mpeph: ", the words and a line feed, at once.  A control
  // character of the words (from a line of ELS.IN, an answer) is shown as
  // "?", so that each line stays one line and the terminal shows it as text.
  // A failing standard error is not an end: the line is lost.
  void line(std::string_view words) const;

 private:
  units::ByteSink* sink_;
};

// A date as the dialogue's template shows it, "YYYY MM DD.DDDDD", without
// the decimals that are zeros: "1990 03 02", "1990 03 02.5".
std::string date_words(std::int32_t year, std::int32_t month, double day);
// The same for a Julian Date.
std::string date_words(double jd);

}  // namespace mpeph::driver
