/*
 * Builds the words of an end in two stages: the RunEnd overload settles what failed, and the Cause
 * overload joins this with the circumstance, the system's reason and the hint. A cause that
 * already says what failed is used as it stands, without the place; otherwise the end's kind, code
 * and place supply the words. The remaining functions prepare quoted text, printable text and
 * signal names for messages.
 */
#include "ends/explain.h"

#include <csignal>
#include <cstring>

namespace mpeph::ends {
namespace {

// The words of an end whose cause says nothing.
std::string words_of_kind(const RunEnd& end) {
  switch (end.kind) {
    case EndKind::stop:
      return "there is no element line to read";
    case EndKind::input_wrong:
      return "an answer or the element line was rejected";
    case EndKind::orbit_failure:
      return "the orbit solution failed to converge";
    case EndKind::interrupted:
      return "ended by " + signal_words(end.code);
    case EndKind::error_report:
      break;
  }
  // The code is tried before the message: 2100 gives "the computation failed: a division by zero",
  // while 1236 has no arithmetic words and falls back to the message.
  const char* arithmetic = arithmetic_words(end.code);
  if (*arithmetic != '\0') return std::string("the computation failed: ") + arithmetic;
  return end.message;
}

}  // namespace

std::string quoted(std::string_view text) {
  std::string words(1, '"');
  words.append(text);
  words.push_back('"');
  return words;
}

std::string printable(std::string_view text) {
  std::string shown(text);
  for (char& c : shown) {
    // Where char is signed, bytes from 0x80 up would compare as negative without this cast and
    // turn into "?" too.
    const auto u = static_cast<unsigned char>(c);
    if (u < 0x20 || u == 0x7f) c = '?';
  }
  return shown;
}

std::string signal_words(int signal_number) {
  switch (signal_number) {
    case SIGINT:
      return "SIGINT (interrupt, Ctrl-C)";
    case SIGTERM:
      return "SIGTERM (termination)";
    case SIGHUP:
      return "SIGHUP (hangup: the terminal went away)";
    case SIGQUIT:
      return "SIGQUIT (quit, Ctrl-\\)";
    default: {
      const char* name = ::strsignal(signal_number);
      return name == nullptr ? std::string("a signal") : std::string("the signal ") + name;
    }
  }
}

std::string plain_words(const RunEnd& end) {
  if (!end.cause.what.empty()) return plain_words(end.cause);
  Cause cause = end.cause;
  cause.what = words_of_kind(end);
  if (end.place.words != nullptr) {
    cause.what += " in ";
    cause.what += end.place.words;
  }
  return plain_words(cause);
}

std::string plain_words(const Cause& cause) {
  std::string words = cause.what;
  if (!cause.during.empty()) words += " " + cause.during;
  if (cause.system_error != 0) {
    words += ": ";
    words += std::strerror(cause.system_error);
  }
  if (!cause.hint.empty()) words += "; " + cause.hint;
  return words;
}

}  // namespace mpeph::ends
