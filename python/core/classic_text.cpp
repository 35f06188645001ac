/*
 * Runs the program's own ephemeris over in-memory streams and hands back either the two texts it
 * wrote or the reason it stopped. The element line goes in as a source, the table, console and
 * error texts are collected in separate sinks, and the exit status decides which alternative the
 * caller gets.
 */
#include "classic_text.h"

#include "driver/run.h"
#include "units/units.h"

namespace mpeph::python {

namespace {

// The words of the last line written on standard error.
std::string last_error_words(const std::string& error_out) {
  std::string_view text = error_out;
  while (!text.empty() && text.back() == '\n') text.remove_suffix(1);
  // Trailing newlines are already gone, so a newline found here ends an earlier line: "a\nb\n"
  // gives "b". Without one the whole text is the last line.
  const std::size_t start = text.rfind('\n');
  if (start != std::string_view::npos) text.remove_prefix(start + 1);
  return words_of_line(text);
}

}  // namespace

std::variant<ClassicText, RequestError> classic_text(const ElementSet& set,
                                                     const driver::RunOptions& options,
                                                     ends::Interrupt* interrupt) {
  units::StringSource console_in{std::string()};
  units::StringSink console_out;
  units::StringSink error_out;
  // A catalogue's line is read as --elements reads a catalogue file.
  driver::RunOptions run = options;
  if (!set.mpc_line.empty()) run.element_path = std::string(kCatalogueName);
  // A catalogue line takes precedence; the ELS.IN line is used only when mpc_line is empty.
  units::StringSource elements(set.mpc_line.empty() ? set.els_line : set.mpc_line);
  units::StringSink table;
  const driver::RunEnvironment environment{console_in, console_out, false, ".",
                                           interrupt,  &error_out,  run};
  const int status = driver::run_ephemeris_on(environment, elements, table);
  // Any other status discards the table and console text written so far.
  if (status != driver::kExitTableWritten) {
    return RequestError{last_error_words(error_out.bytes), status};
  }
  return ClassicText{std::move(table.bytes), std::move(console_out.bytes)};
}

}  // namespace mpeph::python
