// The command line of mpeph: without arguments the program reads ELS.IN,
// asks for the dates and writes EPH.OUT, exactly as it always has; the
// options change only what each of them says.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "astro/observer.h"
#include "driver/dialogue.h"
#include "driver/night_plan.h"
#include "rows/row_text.h"
#include "sky/sky.h"
#include "table/table.h"

namespace mpeph::driver {

// What every line about a mistake on the command line ends with.
inline constexpr std::string_view kSeeHelp = "; see mpeph --help";

using astro::Site;
using rows::Format;
using table::Equinox;
using table::TimeScale;

// The settings of a run.  The defaults are the program without arguments.
struct RunOptions {
  std::optional<std::string> element_path;  // instead of ELS.IN; "-": standard input
  std::optional<std::string> table_path;    // instead of EPH.OUT
  std::optional<TableSpan> span;            // instead of the dialogue
  Equinox equinox = Equinox::b1950;
  TimeScale time_scale = TimeScale::ephemeris;
  std::optional<Site> site;  // a topocentric table; implies Universal Time
  // The air over the site: the standard atmosphere at its height unless
  // --pressure or --temperature say otherwise (a pressure of 0: no
  // refraction).
  sky::Atmosphere air;
  bool apparent = false;              // places of the true equator and equinox of date
  std::optional<NightRequest> night;  // the table of one night at the site
  // Under --elements: the object to take from a catalogue of many, by its
  // designation, number or name as the catalogue writes it.
  std::optional<std::string> object;
  // The printed table, or rows for programs (CSV, JSON Lines); these never
  // ask for the dates: without --from they take the dialogue's defaults.
  Format format = Format::text;
  bool perturbed = false;  // the planets' pull instead of two-body motion
};

// The element path that names standard input.
inline constexpr std::string_view kStandardInputPath = "-";

// The most rows a table given by --from/--to/--step may have.
inline constexpr double kMaxTableRows = 10'000'000.0;

// What the command line asks for.  `error` is one line (without its end) for
// standard error that names the argument at fault.
struct CommandLine {
  enum class Kind { run, help, version, error };
  Kind kind = Kind::run;
  RunOptions options;
  std::string error;
};

// Under --perturbed the dates of a table must lie in the years the planets'
// theories serve: the line naming the fault, or nothing.
std::optional<std::string> perturbed_span_fault(const TableSpan& span);

// Reads the arguments after the program's name.  No argument: a classic run.
// "--help"/"-h" or "--version" alone: help or version.  Every other argument
// must be one of the options, each at most once, with a well-formed value
// ("--name VALUE" or "--name=VALUE"); a date one of the calendar in a form of
// text/date_text.h, the initial date not after the final one, the step
// positive and the table no longer than kMaxTableRows rows.
CommandLine parse_command_line(std::span<const std::string_view> arguments);

// A step of the command line in days: a positive decimal number of days, or
// of hours or minutes with an "h" or "m" after it.
std::optional<double> parse_step(std::string_view text);

}  // namespace mpeph::driver
