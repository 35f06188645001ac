/*
 * Output is gathered in one buffer and sent when it grows large or when a step needs it visible,
 * while input is taken a whole line at a time. Both sides share the line state: a record's line
 * break is written before the next output rather than after the record, so an open line must be
 * closed before an answer is read. A failed write turns all later output into a no-op.
 */
#include "units/console.h"

#include <array>

namespace mpeph::units {

namespace {
constexpr std::size_t kFlushSize = 1 << 16;
constexpr std::size_t kTextChunk = 79;
constexpr std::string_view kStopText = "Stop - Program terminated.";
constexpr int kCodeWidth = 5;
constexpr int kHexDigits = 4;
constexpr int kHexBase = 16;

// " hhhh": a blank and four hexadecimal digits with leading zeros.
std::string blank_and_hex(unsigned value) {
  static constexpr std::string_view kDigits = "0123456789ABCDEF";
  std::string text(1 + kHexDigits, ' ');
  // Digits are filled from the right and higher ones are cut off: 1273 gives " 04F9".
  for (int i = kHexDigits; i >= 1; --i) {
    text[static_cast<std::size_t>(i)] = kDigits[value % kHexBase];
    value /= kHexBase;
  }
  return text;
}
}  // namespace

void Console::put(std::string_view bytes) {
  if (broken_) return;
  buffer_.append(bytes);
  if (buffer_.size() >= kFlushSize) flush();
}

void Console::flush() {
  if (!broken_ && !buffer_.empty() && !out_.write(buffer_.data(), buffer_.size())) {
    // Set before the notice runs, so anything the notice prints here is dropped instead of failing
    // again.
    broken_ = true;
    if (loss_notice_) loss_notice_(out_.system_error());
  }
  buffer_.clear();
}

void Console::end_line() {
  if (state_ == ConsoleLineState::line_pending) put(kLineEnd);
  flush();
}

fields::FieldStatus Console::deliver(std::string_view record) {
  const char control = record.empty() ? ' ' : record.front();
  switch (control) {
    case '0':
      put("\r\n\n");
      break;
    case '1':
      put("\r\n\f\b \r");
      break;
    case '+':
      put("\r");
      break;
    case ' ':
      // After an answer the cursor already starts a line, so a break here would leave an empty
      // one.
      if (state_ == ConsoleLineState::line_pending) put(kLineEnd);
      break;
    default:
      put(kLineEnd);
      break;
  }
  if (!record.empty()) put(record.substr(1));
  state_ = ConsoleLineState::line_pending;
  return fields::FieldStatus::success();
}

fields::FieldStatus Console::next_record(std::size_t /*max_columns*/, std::string_view& record) {
  if (state_ == ConsoleLineState::line_pending) put(kLineEnd);
  flush();
  state_ = ConsoleLineState::after_answer;
  answer_.clear();
  int c = reader_.get();
  if (c == -1) return fields::FieldStatus::end();  // nothing left to read: no echo
  if (c == -2) return fields::FieldStatus::error(kNoDataCode);
  // Ctrl-Z counts only as the first character; the rest of its line is still consumed below.
  const bool end_of_input = c == kCtrlZ;
  bool too_long = false;
  for (std::size_t taken = 1; c >= 0 && c != kLineFeed; ++taken) {
    if (taken == kMaxLineBytes) {
      // An answer without end (/dev/zero): what it holds is not read further.
      too_long = true;
      break;
    }
    // A carriage return without a line feed after it is kept as part of the answer.
    if (c == kCarriageReturn && reader_.peek() == kLineFeed) {
      c = reader_.get();
      break;
    }
    if (answer_.size() < kMaxAnswerLength) {
      answer_.push_back(static_cast<char>(c));
    } else {
      // Reading goes on, so the excess does not become the next answer.
      too_long = true;
    }
    c = reader_.get();
  }
  if (!input_is_terminal_) put("\n");
  // A read failure outranks Ctrl-Z, which outranks excess length; input ending after some
  // characters still yields an answer.
  if (c == -2) return fields::FieldStatus::error(kNoDataCode);
  if (end_of_input) return fields::FieldStatus::end();
  if (too_long) return fields::FieldStatus::error(kAnswerTooLongCode);
  // The view points into answer_, so it holds only until the next read.
  record = answer_;
  return fields::FieldStatus::success();
}

void Console::write_line(std::string_view text) {
  put(text);
  put("\n");
  // The cursor stands at the start of a line, as after an answer.
  state_ = ConsoleLineState::after_answer;
}

void Console::write_text(std::string_view text) {
  if (data_only_) return;
  std::string record;
  // Runs at least once, so empty text still gives a line; 160 characters give records of 79, 79
  // and 2.
  do {
    const std::string_view chunk = text.substr(0, kTextChunk);
    text.remove_prefix(chunk.size());
    record.assign(1, ' ');
    record.append(chunk);
    deliver(record);
  } while (!text.empty());
}

void Console::write_stop_text() {
  if (data_only_) return;
  if (state_ != ConsoleLineState::after_answer) put(kLineEnd);
  put(kStopText);
  put(kLineEnd);
  flush();
}

void Console::write_report(const ends::RunEnd& end) {
  if (data_only_) return;
  const bool pending = state_ == ConsoleLineState::line_pending;
  put(kLineEnd);
  put("? Error: ");
  put(end.message);
  put(kLineEnd);
  std::string code_line = "  Error Code";
  fields::edit_integer(code_line, end.code, kCodeWidth);
  if (end.error_class != 0) {
    code_line += ", Status ";
    code_line += blank_and_hex(static_cast<unsigned>(end.error_class));
  }
  put(code_line);
  put(kLineEnd);
  std::string place_line = "PC =" + blank_and_hex(end.place.subsystem) + ":" +
                           blank_and_hex(end.place.operation) + "; SS =" + blank_and_hex(0) +
                           ", FP =" + blank_and_hex(0) + ", SP =" + blank_and_hex(0);
  put(place_line);
  put(kLineEnd);
  // A line that was open before the report earns a blank line after it.
  if (pending) put(kLineEnd);
  flush();
}

}  // namespace mpeph::units
