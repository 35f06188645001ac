// The settings of a table asked for from Python, turned into the program's
// own: the same words of a mistake as the command line's, the same values.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "driver/options.h"

namespace mpeph::python {

// A date as the caller gives it: text in the program's date grammar
// ("2025-11-01", "2025-11-01.5", "2025-11-01T12:00"), or a Julian Date.
using DateArgument = std::variant<std::string, double>;
// A step: text as --step takes it ("5", "6h", "30m"), or a number of days.
using StepArgument = std::variant<std::string, double>;

// The observer's sky of a request, each as the option of its name takes it
// (the numbers as their text): --apparent, --night DATE, --pressure,
// --temperature, --min-altitude, --twilight.
struct SkyRequest {
  bool apparent = false;
  std::optional<std::string> night;  // YYYY-MM-DD
  std::optional<std::string> pressure;
  std::optional<std::string> temperature;
  std::optional<std::string> min_altitude;
  std::optional<std::string> twilight;
};

struct TableRequest {
  std::optional<DateArgument> start;  // none under a night, which sets the dates
  std::optional<DateArgument> stop;
  std::optional<StepArgument> step = 10.0;  // none: the program's (10 days, a night's 10 minutes)
  std::string equinox = "1950";             // "1950" (the default) or "2000"
  bool ut = false;
  std::optional<std::string> site;  // "LAT,LON[,HEIGHT]"
  bool perturbed = false;           // the planets' pull (--perturbed)
  bool rows = false;                // the rows for programs (--format csv), not the text
  SkyRequest sky{};
};

// A mistake in the settings: the words of the line the program would write
// on standard error (without "mpeph: "), and its exit status.
struct RequestError {
  std::string words;
  int status = 0;
};

// The words of a line the program writes on standard error, without its
// "mpeph: " (and without a line end).
std::string words_of_line(std::string_view line);

// The run options of a request, read as the command line
// "--from START --to STOP --step STEP [--equinox E] [--ut] [--site S] ..."
// would be (each option that the request leaves out left out, and the
// default equinox 1950 too, which --apparent refuses when given).
// Numbers become the text that reads back as the same double.  A Julian Date
// needs no reading; it is held to the same rules as a typed date (not after
// the final date, a finite number, no more rows than a table may have).
std::variant<driver::RunOptions, RequestError> run_options(const TableRequest& request);

// A number of days (or degrees, metres) as text that reads back as the same
// double: the shortest fixed-point form.
std::string fixed_text(double value);

// A number as the words of a message show it: the shortest text that reads
// back as the same double ("1e+300", not three hundred digits), or "nan",
// "inf", "-inf".
std::string number_words(double value);

}  // namespace mpeph::python
