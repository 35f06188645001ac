// Fuzz target: the signal path of a whole run, in-process.  A real signal
// (SIGINT, SIGTERM, SIGHUP or SIGQUIT) is raised at a point the input
// chooses, and caught by a handler that records it in the flag the run
// reads, as the program's own handler does; after the run the program's
// ending is taken: a recorded signal makes it die of that signal whatever
// the run returned.
//
// The input has the form of fuzz_run's (whole_run.h); its options:
//   S<n>  the signal arrives at the n-th event of the run: a question to the
//         flag (in the dialogue, while ELS.IN is read, between rows, in the
//         light-time passes and Kepler's equation, in the ending), a byte
//         read from the console or a write to it (the rows, the stop text,
//         a report, the line end of the ending);
//   K<k>  which signal: 0 SIGINT (the default), 1 SIGTERM, 2 SIGHUP,
//         3 SIGQUIT;
//   T     the console is a terminal.
// After the options, the input may give mpeph's command line (whole_run.h),
// the element bytes then going into the file it names, or to standard input.
//
// A run that finds the flag set ends as interrupted by that signal, soon;
// one that never asked the flag after the signal (it came during the last
// writes of the ending) ends through its own end, whole.  Either way EPH.OUT
// holds whole lines and one Ctrl-Z, every row shown on the console, and
// the console line is ended.
#include <chrono>
#include <csignal>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "whole_run.h"

namespace {

using namespace mpeph::fuzz;

constexpr int kSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};
constexpr auto kEndAfterSignal = std::chrono::seconds(2);

volatile std::sig_atomic_t g_signal = 0;

extern "C" void record_signal(int signal_number) {
  if (g_signal == 0) g_signal = signal_number;
}

struct Options {
  std::uint64_t signal_at = 0;  // 0: never
  int signal_number = SIGINT;
  bool terminal = false;
};

Options parse_options(std::string_view text) {
  Options options;
  for_each_option(text, [&](char letter, std::uint64_t number) {
    if (letter == 'S') options.signal_at = number;
    if (letter == 'K') options.signal_number = kSignals[number % std::size(kSignals)];
    if (letter == 'T') options.terminal = true;
  });
  return options;
}

// Counts the run's events and raises the signal at the chosen one; stops a
// run that goes on too long by raising it all the same.
class Events {
 public:
  Events(std::uint64_t at, int signal_number) : at_(at), signal_(signal_number) {}
  void happen() {
    ++count_;
    if (!raised_ && ((at_ != 0 && count_ >= at_) || count_ >= kQuestionLimit || stop_)) raise();
  }
  void stop() { stop_ = true; }
  bool raised() const { return raised_; }
  std::chrono::steady_clock::time_point raised_at() const { return raised_at_; }

 private:
  void raise() {
    raised_ = true;
    raised_at_ = std::chrono::steady_clock::now();
    std::raise(signal_);
  }
  std::uint64_t at_;
  int signal_;
  std::uint64_t count_ = 0;
  bool raised_ = false;
  bool stop_ = false;
  std::chrono::steady_clock::time_point raised_at_{};
};

// The program's flag, asked through the events: each question is one.
class CountedFlag final : public mpeph::ends::Interrupt {
 public:
  CountedFlag(Events& events) : events_(events), flag_(g_signal) {}
  int pending() override {
    events_.happen();
    const int signal_number = flag_.pending();
    if (signal_number != 0) seen = true;
    return signal_number;
  }
  bool seen = false;  // the run found the flag set

 private:
  Events& events_;
  mpeph::ends::SignalFlag flag_;
};

void install_handler() {
  static const bool installed = [] {
    struct sigaction action {};
    action.sa_handler = record_signal;
    sigemptyset(&action.sa_mask);
    for (const int s : kSignals) sigaction(s, &action, nullptr);
    return true;
  }();
  (void)installed;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  install_handler();
  g_signal = 0;
  const SplitInput input = split_input(std::string_view(reinterpret_cast<const char*>(data), size));
  const Options options = parse_options(input.options);
  const std::optional<RunFiles> files = prepare_run_files(input);
  // The table file refused as the element file: nothing of the signal's to see.
  if (!files || files->same_file()) return 0;
  const mpeph::driver::RunOptions& settings = files->settings;
  const bool elements_from_input = files->elements_from_input;
  const std::string& element_file = files->element_file;
  const std::string& table_file = files->table_file;
  const std::string& dir = work_directory();
  if (!elements_from_input) write_whole_file(element_file, input.els);
  Events events(options.signal_at, options.signal_number);
  CountedFlag flag(events);
  // Each byte read asks the flag first (AnswerSource), one event; each write
  // to the console is another.
  AnswerSource console_in(elements_from_input ? input.els : input.answers, flag);
  LimitedConsole console_out([&events] { events.stop(); }, SIZE_MAX,
                             [&events] { events.happen(); });
  const mpeph::driver::RunEnvironment environment{console_in, console_out, options.terminal, dir,
                                                  &flag,      nullptr,     settings};
  const int status = mpeph::driver::run_ephemeris(environment);
  const auto ended = std::chrono::steady_clock::now();

  if (events.raised() != (g_signal == options.signal_number)) fail("the signal was not recorded");
  const int interrupted = kExitSignalBase + options.signal_number;
  if (flag.seen != (status == interrupted)) {
    fail(flag.seen ? "signal found but the run did not end as interrupted"
                   : "interrupted end without the signal found");
  }
  if (events.raised() && ended - events.raised_at() > kEndAfterSignal) {
    fail("run went on long after the signal");
  }
  // The program's own ending: a recorded signal is the status.
  const int program_status = g_signal != 0 ? kExitSignalBase + g_signal : status;
  if (events.raised() && program_status != interrupted) fail("the program does not die of it");
  const std::string table = checked_table_lines(read_whole_file(table_file), header_of(settings),
                                                settings.site.has_value());
  if (settings.span) check_row_dates(table, *settings.span, status == kExitTableWritten);
  check_console_end(console_out.bytes, table, status, options.signal_number);
  if (!console_out.bytes.empty() && console_out.bytes.back() != '\n') {
    fail("console line left open");
  }
  return 0;
}
