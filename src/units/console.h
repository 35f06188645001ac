// The console: output records with carriage control in their first
// character, console text lines, answers read as whole lines, the stop text
// and the error report.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

#include "ends/run_end.h"
#include "fields/format.h"
#include "units/units.h"

namespace mpeph::units {

enum class ConsoleLineState {
  fresh,         // nothing written or read yet
  line_pending,  // the last action was an output record; its line break is not yet written
  after_answer,  // the last action was reading an answer; the cursor is at the start of a line
};

// The longest answer line taken; a longer one is the failure 1273.
inline constexpr std::size_t kMaxAnswerLength = 132;
inline constexpr int kAnswerTooLongCode = 1273;

class Console final : public fields::RecordSink, public fields::RecordSource {
 public:
  // input_is_terminal: the terminal echoes the return key itself; otherwise
  // the program writes the line feed that follows an answer.
  Console(ByteSource& in, ByteSink& out, bool input_is_terminal)
      : reader_(in), out_(out), input_is_terminal_(input_is_terminal) {}

  // An output record: its first character selects the line break written
  // before the rest (blank: CR LF, "0": CR LF LF, "1": CR LF FF BS blank CR,
  // "+": CR); a blank writes nothing when no line is pending.
  fields::FieldStatus deliver(std::string_view record) override;

  // Reads one answer line (the record is the line without its end).  End of
  // input or a line beginning with Ctrl-Z: end of file.  More than 132
  // characters: the field error 1273, the rest of the line discarded (a
  // line without end at the kMaxLineBytes-th byte: the read stops there).
  fields::FieldStatus next_record(std::size_t max_columns, std::string_view& record) override;

  // A console text line: a blank and the text, continued in records of a
  // blank and up to 79 characters.
  void write_text(std::string_view text);

  // "Stop - Program terminated." with its line breaks.
  void write_stop_text();

  // The four-line error report of a failure.
  void write_report(const ends::RunEnd& end);

  // A plain line for programs: the text and a line feed alone, no carriage
  // control.
  void write_line(std::string_view text);

  // Keeps the console to the data for programs: from now on the console text
  // lines, the stop text and the error report are not written (standard
  // error tells how the run ended), so that standard output holds the
  // plain lines alone.
  void keep_to_data() { data_only_ = true; }

  // Sends the buffered bytes to the terminal.
  void flush();

  // Ends a run cut short: the buffered bytes are sent, and a line left open
  // gets its line break, so that what follows starts on a line of its own.
  void end_line();

  ConsoleLineState state() const { return state_; }
  // The console could not be written at some point; its output is dropped
  // from then on.
  bool broken() const { return broken_; }
  // Called once, at the write that fails, with the system's reason (an errno
  // value, or 0): the run can say at once that the console is gone.
  void on_loss(std::function<void(int system_error)> notice) { loss_notice_ = std::move(notice); }

  // The last answer line as read (without its line end), for telling what
  // was typed; empty before the first.
  std::string_view last_answer() const { return answer_; }
  // After a read that failed (kNoDataCode): the system's reason, or 0.
  int input_error() const { return reader_.system_error(); }

 private:
  void put(std::string_view bytes);
  ByteReader reader_;
  ByteSink& out_;
  bool input_is_terminal_;
  ConsoleLineState state_ = ConsoleLineState::fresh;
  bool broken_ = false;
  bool data_only_ = false;
  std::function<void(int)> loss_notice_;
  std::string buffer_;
  std::string answer_;
};

}  // namespace mpeph::units
