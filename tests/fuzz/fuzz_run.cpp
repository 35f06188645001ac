// Fuzz target: a whole run in-process, with any ELS.IN bytes and any console
// answers (the input's form: whole_run.h), and an options line of letters,
// some with a number:
//   I<n>  the interrupt (SIGINT) becomes pending at its n-th question: in the
//         dialogue (the console is asked before each byte it reads), while
//         ELS.IN is read, between rows, inside the light-time passes and
//         Kepler's equation;
//   T     the console is a terminal (no echo after an answer);
//   B<n>  the console breaks (its writes fail) after n bytes;
//   F     EPH.OUT is a link to /dev/full;
//   M     there is no ELS.IN.
// After the options, the input may give mpeph's command line (whole_run.h):
// the dates, the step, the site, UT, the equinox and the files of the run;
// the element bytes then go into the file it names, or to standard input
// for "--elements -".
//
// Every run must end through one of the program's ends, with the exit status
// of that end; EPH.OUT must end with exactly one Ctrl-Z, hold nothing or the
// name line, the header and 75-column rows, and each of its lines must have
// been shown on the console in the same order; under --from, row k is
// dated start + k * step.  A run ends as interrupted
// exactly when the interrupt was found pending, and soon after: it computes
// no further row.  A table that runs on is ended as an interrupt would end
// it, once the console has received a block.
#include <chrono>
#include <csignal>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "whole_run.h"

namespace {

using namespace mpeph::fuzz;

constexpr int kStopSignal = SIGINT;
// How long a run may go on once the interrupt is pending: it computes at most
// the rest of one row (at most 100 light-time passes of bounded work each),
// then closes its units.
constexpr auto kEndAfterInterrupt = std::chrono::seconds(2);

struct Options {
  std::uint64_t interrupt_at = 0;  // 0: never
  bool terminal = false;
  std::size_t console_breaks_after = SIZE_MAX;
  bool table_on_full_device = false;
  bool no_element_file = false;
};

Options parse_options(std::string_view text) {
  Options options;
  for_each_option(text, [&](char letter, std::uint64_t number) {
    switch (letter) {
      case 'I':
        options.interrupt_at = number;
        break;
      case 'T':
        options.terminal = true;
        break;
      case 'B':
        options.console_breaks_after = number;
        break;
      case 'F':
        options.table_on_full_device = true;
        break;
      case 'M':
        options.no_element_file = true;
        break;
      default:
        break;
    }
  });
  return options;
}

// The interrupt: pending from its n-th question on, or once the console has
// taken a block, or after kQuestionLimit questions; remembers when it first
// answered so.
class FuzzInterrupt final : public mpeph::ends::Interrupt {
 public:
  explicit FuzzInterrupt(std::uint64_t at) : at_(at) {}
  int pending() override {
    ++asked_;
    if (!fired_ && (stop_ || (at_ != 0 && asked_ >= at_) || asked_ >= kQuestionLimit)) {
      fired_ = true;
      fired_at_ = std::chrono::steady_clock::now();
    }
    return fired_ ? kStopSignal : 0;
  }
  void stop() { stop_ = true; }
  bool fired() const { return fired_; }
  std::chrono::steady_clock::time_point fired_at() const { return fired_at_; }

 private:
  std::uint64_t at_;
  std::uint64_t asked_ = 0;
  bool stop_ = false;
  bool fired_ = false;
  std::chrono::steady_clock::time_point fired_at_{};
};

// Standard error: lines of "mpeph: " and words without control characters,
// and at least one for every end but a finished table.
void check_error_lines(const std::string& text, int status) {
  if (status != kExitTableWritten && text.empty())
    fail("an end without its line on standard error");
  if (!text.empty() && text.back() != '\n') fail("standard error ends inside a line");
  for (std::size_t at = 0; at < text.size(); at = text.find('\n', at) + 1) {
    if (text.compare(at, 7, "mpeph: ") != 0) fail("a line on standard error without \"mpeph: \"");
    for (std::size_t k = at; text[k] != '\n'; ++k) {
      const auto c = static_cast<unsigned char>(text[k]);
      if (c < 0x20 || c == 0x7f) fail("a control character on standard error");
    }
  }
  check_no_c1_controls(text);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const SplitInput input = split_input(std::string_view(reinterpret_cast<const char*>(data), size));
  const Options options = parse_options(input.options);
  const std::optional<RunFiles> files = prepare_run_files(input);
  if (!files) return 0;
  const mpeph::driver::RunOptions& settings = files->settings;
  const bool elements_from_input = files->elements_from_input;
  const std::string& element_file = files->element_file;
  const std::string& table_file = files->table_file;
  const std::string& dir = work_directory();
  if (!options.no_element_file && !elements_from_input) write_whole_file(element_file, input.els);
  if (options.table_on_full_device) std::filesystem::create_symlink("/dev/full", table_file);
  FuzzInterrupt interrupt(options.interrupt_at);
  // With "--elements -" the element bytes are standard input: no dialogue
  // reads it then.
  AnswerSource console_in(elements_from_input ? input.els : input.answers, interrupt);
  LimitedConsole console_out([&interrupt] { interrupt.stop(); }, options.console_breaks_after);
  mpeph::units::StringSink errors;
  const mpeph::driver::RunEnvironment environment{console_in, console_out, options.terminal, dir,
                                                  &interrupt, &errors,     settings};
  const int status = mpeph::driver::run_ephemeris(environment);
  const auto ended = std::chrono::steady_clock::now();
  check_error_lines(errors.bytes, status);

  if (interrupt.fired() != (status == kExitSignalBase + kStopSignal)) {
    fail(interrupt.fired() ? "interrupt pending but the run did not end as interrupted"
                           : "interrupted end without an interrupt");
  }
  if (interrupt.fired() && ended - interrupt.fired_at() > kEndAfterInterrupt) {
    fail("run went on long after the interrupt");
  }
  if (options.no_element_file && !elements_from_input) {
    if (status != kExitErrorReport && status != kExitSignalBase + kStopSignal)
      fail("missing ELS.IN: wrong end");
    return 0;
  }
  if (options.table_on_full_device) {
    // Nothing can be read back; the console still ends through an end.
    if (!console_out.broken)
      check_console_end(console_out.bytes, std::string(),
                        status == kExitTableWritten ? kExitErrorReport : status, kStopSignal);
    if (status == kExitTableWritten) fail("table on a full device claimed written");
    return 0;
  }
  if (files->same_file()) {
    // The table file is the element file: refused before anything is written.
    if (status != kExitErrorReport && status != kExitSignalBase + kStopSignal) {
      fail("the element file taken as the table file");
    }
    return 0;
  }
  const std::string table = checked_table_lines(read_whole_file(table_file), header_of(settings),
                                                settings.site.has_value());
  if (settings.span) check_row_dates(table, *settings.span, status == kExitTableWritten);
  if (console_out.broken) {
    if (status == kExitTableWritten || status == kExitInputRejected)
      fail("broken console: status not 2");
    return 0;
  }
  check_console_end(console_out.bytes, table, status, kStopSignal);
  return 0;
}
