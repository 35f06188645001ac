#include "ends/explain.h"

#include <array>
#include <csignal>
#include <cstdint>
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

namespace {

// The length of the well-formed UTF-8 sequence at the start of `text` whose
// character is one a terminal shows (U+00A0 and up), or 0: a byte that
// starts no such sequence, or the two bytes of a C1 control (U+0080 to
// U+009F), which a terminal would obey.
std::size_t shown_character_length(std::string_view text) {
  const auto byte = [&text](std::size_t i) { return static_cast<unsigned char>(text[i]); };
  const unsigned lead = byte(0);
  std::size_t length = 0;
  std::uint32_t code = 0;
  if (lead >= 0xc2 && lead <= 0xdf) {
    length = 2;
    code = lead & 0x1fU;
  } else if (lead >= 0xe0 && lead <= 0xef) {
    length = 3;
    code = lead & 0x0fU;
  } else if (lead >= 0xf0 && lead <= 0xf4) {
    length = 4;
    code = lead & 0x07U;
  } else {
    return 0;
  }
  if (text.size() < length) return 0;
  for (std::size_t i = 1; i < length; ++i) {
    if ((byte(i) & 0xc0U) != 0x80U) return 0;
    code = (code << 6) | (byte(i) & 0x3fU);
  }
  constexpr std::array<std::uint32_t, 5> kFirstOfLength = {0, 0, 0x80, 0x800, 0x10000};
  const bool well_formed =
      code >= kFirstOfLength[length] && code <= 0x10ffff && (code < 0xd800 || code > 0xdfff);
  return well_formed && code >= 0xa0 ? length : 0;
}

}  // namespace

std::string printable(std::string_view text) {
  static constexpr std::string_view kHex = "0123456789abcdef";
  std::string shown;
  shown.reserve(text.size());
  while (!text.empty()) {
    const auto u = static_cast<unsigned char>(text.front());
    std::size_t taken = 1;
    if (u < 0x20 || u == 0x7f) {
      shown.push_back('?');
    } else if (u < 0x80) {
      shown.push_back(text.front());
    } else if (const std::size_t length = shown_character_length(text); length != 0) {
      shown.append(text.substr(0, length));
      taken = length;
    } else {
      shown += "\\x";
      shown.push_back(kHex[u >> 4]);
      shown.push_back(kHex[u & 0xfU]);
    }
    text.remove_prefix(taken);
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
