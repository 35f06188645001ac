// The ephemeris run: one object, one table.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "driver/observables.h"
#include "driver/options.h"
#include "elements/element_record.h"
#include "ends/interrupt.h"
#include "ends/run_end.h"
#include "units/units.h"

namespace mpeph::driver {

// Exit statuses of a run.
inline constexpr int kExitTableWritten = 0;  // the table was written to its last row
inline constexpr int kExitInputRejected =
    1;  // "Input wrong", an empty ELS.IN, a catalogue line in ELS.IN, end of console input
inline constexpr int kExitErrorReport =
    2;  // the error report (a unit, field or arithmetic failure)
inline constexpr int kExitOrbitFailure = 3;  // the two-body motion could not be solved
inline constexpr int kExitSignalBase = 128;  // 128 + the signal that ended the run

// The element file a run reads without --elements.
inline constexpr std::string_view kElementFile = "ELS.IN";

// What a run talks to: the console's two streams, and the folder that holds
// ELS.IN and receives EPH.OUT.
struct RunEnvironment {
  units::ByteSource& console_in;
  units::ByteSink& console_out;
  bool console_is_terminal = false;
  std::string directory = ".";
  // Tells whether a signal asks the run to end (SIGINT, SIGTERM, SIGHUP,
  // SIGQUIT).  The run then ends at once: the rows written stay in EPH.OUT,
  // closed with its Ctrl-Z, an open console line is ended, and the status is
  // 128 + the signal's number.
  ends::Interrupt* interrupt = nullptr;
  // Standard error: one line in plain words for every end but a finished
  // table, and the notes on the answers.  Null: no such lines.
  units::ByteSink* error_out = nullptr;
  // The settings of the command line; the defaults are the classic run.
  RunOptions options{};
};

// Runs the program: opens the element file and the table file (ELS.IN and
// EPH.OUT, or those the options name; standard input for the elements under
// "--elements -"), reads the first element line, takes the dates and the step
// from the dialogue or from --from/--to/--step, writes the heading and one row
// per table date (in the options' time scale, equinox and place of the
// observer) to the console and to the table file, and ends with the stop text
// (or "Input wrong", the error report, the orbit failure line, or the end a
// signal asks for).  Returns the exit status.
int run_ephemeris(const RunEnvironment& environment);

// The same run over streams the caller holds instead of the files: the
// element file comes from `elements`, as ELS.IN (so named in the lines on
// standard error) or, when the options name an element file, as that file
// (a catalogue's lines too); the bytes of EPH.OUT go to `table`.  The
// environment's folder is not used, nor any file; its console, standard
// error and options are.  Returns the exit status, as run_ephemeris does.
int run_ephemeris_on(const RunEnvironment& environment, units::ByteSource& elements,
                     units::ByteSink& table);

// What the options change in the computation of every row.
RowModel row_model(const RunOptions& options);

// T, P and Q of the orbit, formed once per object as a numeric step: an
// arithmetic failure throws ends::RunEnd with its report.
astro::OrbitGeometry geometry_of(const elements::OrbitElements& elements);

// Why --perturbed cannot start from these elements, read from the file
// `file_name`: their epoch lies beyond the years the planets' theories serve,
// or their line is marked as moved to its epoch by two-body motion, so they
// do not osculate there.  None where it can.
std::optional<ends::RunEnd> refused_for_the_planets(const std::string& file_name,
                                                    const elements::OrbitElements& elements);

// The exit status of a run that ends so.
int exit_status(const ends::RunEnd& end);

// The element set of the first line of `source`, read and tested as a run
// reads ELS.IN; or, when the run would end there, why: the words of its
// line on standard error as that line shows them (after "mpeph: ", control
// characters shown as the line shows them) and its exit status.
struct ElementLine {
  std::optional<elements::OrbitElements> elements;
  std::string words;
  int status = kExitTableWritten;
};
ElementLine read_element_line(units::ByteSource& source);

}  // namespace mpeph::driver
