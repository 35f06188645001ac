// The parser of format texts, usable at compile time: the same code that
// FormatText runs when it parses a text checks the program's own format texts
// where they are written (format_of in format.h), so a malformed one does not
// compile.
#pragma once

#include <cstddef>
#include <string_view>

namespace mpeph::fields {

struct Descriptor {
  enum class Kind { text, integer, real, skip };
  Kind kind = Kind::skip;
  int repeat = 1;    // data descriptors: items served
  int width = 0;     // A: 0 means "the length of the item"; X: columns skipped
  int decimals = 0;  // F only
};

namespace detail {

// Throws std::invalid_argument naming the text and the fault.  Not constexpr
// on purpose: reached while a text is parsed at compile time, it makes the
// expression non-constant, and the compiler's message points at `why`.
[[noreturn]] void reject_format(std::string_view text, const char* why);

// Counts and widths above this are not format texts of this program.
inline constexpr int kMaxFormatNumber = 100000;

// Reads the characters between "(" and ")" with blanks ignored.
class FormatLexer {
 public:
  constexpr FormatLexer(std::string_view whole, std::size_t start) : whole_(whole), at_(start) {}

  // The next non-blank character, '\0' at the end of the text.
  constexpr char peek() {
    while (at_ < whole_.size() && whole_[at_] == ' ') ++at_;
    return at_ < whole_.size() ? whole_[at_] : '\0';
  }
  constexpr char next() {
    const char c = peek();
    if (at_ < whole_.size()) ++at_;
    return c;
  }
  constexpr bool digit_next() {
    const char c = peek();
    return c >= '0' && c <= '9';
  }
  // An unsigned decimal number, or -1 when none stands here.
  constexpr int number() {
    if (!digit_next()) return -1;
    int value = 0;
    while (digit_next()) {
      value = value * 10 + (next() - '0');
      if (value > kMaxFormatNumber) reject_format(whole_, "number too large");
    }
    return value;
  }
  constexpr std::string_view text() const { return whole_; }

 private:
  std::string_view whole_;
  std::size_t at_;
};

constexpr char upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

constexpr int required_width(FormatLexer& lexer) {
  const int width = lexer.number();
  if (width < 1) reject_format(lexer.text(), "field without a width");
  return width;
}

// One descriptor whose optional count has been read (-1 when there is none).
constexpr Descriptor parse_descriptor(FormatLexer& lexer, int count) {
  Descriptor d;
  const char letter = upper(lexer.next());
  if (letter == 'X') {
    d.width = count < 0 ? 1 : count;
    return d;
  }
  if (count == 0) reject_format(lexer.text(), "repeat count 0");
  d.repeat = count < 0 ? 1 : count;
  if (letter == 'A') {
    d.kind = Descriptor::Kind::text;
    d.width = lexer.digit_next() ? required_width(lexer) : 0;
  } else if (letter == 'I') {
    d.kind = Descriptor::Kind::integer;
    d.width = required_width(lexer);
  } else if (letter == 'F') {
    d.kind = Descriptor::Kind::real;
    d.width = required_width(lexer);
    if (lexer.next() != '.') reject_format(lexer.text(), "F without .d");
    d.decimals = lexer.number();
    if (d.decimals < 0) reject_format(lexer.text(), "F without .d");
  } else {
    reject_format(lexer.text(), "unsupported descriptor");
  }
  return d;
}

// Parses a stored format text such as " (I4,I3,1X,A2,A1,A5)\r" and hands each
// descriptor, in order, to on_descriptor.  Scanning starts at the first "("
// and ends at the matching final ")"; blanks inside are ignored, letters are
// taken in either case, and nothing after the final ")" is looked at.
template <class OnDescriptor>
constexpr void parse_format(std::string_view stored_text, OnDescriptor&& on_descriptor) {
  // Plain loops rather than string_view::find: those compare addresses in a
  // way that sanitizer builds do not accept in a constant expression.
  std::size_t open = 0;
  while (open < stored_text.size() && stored_text[open] == ' ') ++open;
  if (open == stored_text.size()) reject_format(stored_text, "no \"(\"");
  if (stored_text[open] != '(') {
    for (std::size_t i = open; i < stored_text.size(); ++i) {
      if (stored_text[i] == '(') reject_format(stored_text, "text before \"(\"");
    }
    reject_format(stored_text, "no \"(\"");
  }
  FormatLexer lexer(stored_text, open + 1);
  for (;;) {
    const char c = lexer.peek();
    if (c == ')') break;
    if (c == '\0') reject_format(stored_text, "no final \")\"");
    if (c == ',') {
      lexer.next();
      continue;
    }
    on_descriptor(parse_descriptor(lexer, lexer.number()));
  }
}

}  // namespace detail

// The descriptor that serves data item `item` (counted from 0) of a format
// text, for code that depends on how a field is edited (its decimals, say):
// evaluated at compile time it ties that code to the text itself.  An item
// beyond the list (no reversion is followed) is rejected.
constexpr Descriptor item_descriptor(std::string_view stored_text, std::size_t item) {
  Descriptor found;
  bool seen = false;
  std::size_t served = 0;
  detail::parse_format(stored_text, [&](const Descriptor& d) {
    if (seen || d.kind == Descriptor::Kind::skip) return;
    const auto repeat = static_cast<std::size_t>(d.repeat);
    if (item < served + repeat) {
      found = d;
      seen = true;
    }
    served += repeat;
  });
  if (!seen) detail::reject_format(stored_text, "no such item");
  return found;
}

}  // namespace mpeph::fields
