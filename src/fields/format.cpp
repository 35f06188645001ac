// Format texts and the scan of a descriptor list against the items of a read
// or write.
#include "fields/format.h"

#include <cstring>
#include <stdexcept>

#include "fields/field_read.h"
#include "fields/field_write.h"

namespace mpeph::fields {
namespace {

// Counts and widths above this are not format texts of this program.
constexpr int kMaxFormatNumber = 100000;
constexpr int kDecimalBase = 10;

[[noreturn]] void reject(std::string_view text, const char* why) {
  throw std::invalid_argument("format text \"" + std::string(text) + "\": " + why);
}

// Reads the characters between "(" and ")" with blanks ignored.
class FormatLexer {
 public:
  FormatLexer(std::string_view whole, std::size_t start) : whole_(whole), at_(start) {}

  // The next non-blank character, '\0' at the end of the text.
  char peek() {
    while (at_ < whole_.size() && whole_[at_] == ' ') ++at_;
    return at_ < whole_.size() ? whole_[at_] : '\0';
  }
  char next() {
    const char c = peek();
    if (at_ < whole_.size()) ++at_;
    return c;
  }
  bool digit_next() {
    const char c = peek();
    return c >= '0' && c <= '9';
  }
  // An unsigned decimal number, or -1 when none stands here.
  int number() {
    if (!digit_next()) return -1;
    int value = 0;
    while (digit_next()) {
      value = value * kDecimalBase + (next() - '0');
      if (value > kMaxFormatNumber) reject(whole_, "number too large");
    }
    return value;
  }
  std::string_view text() const { return whole_; }

 private:
  std::string_view whole_;
  std::size_t at_;
};

char upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

int required_width(FormatLexer& lexer) {
  const int width = lexer.number();
  if (width < 1) reject(lexer.text(), "field without a width");
  return width;
}

// One descriptor whose optional count has been read (-1 when there is none).
Descriptor parse_descriptor(FormatLexer& lexer, int count) {
  Descriptor d;
  const char letter = upper(lexer.next());
  if (letter == 'X') {
    d.width = count < 0 ? 1 : count;
    return d;
  }
  if (count == 0) reject(lexer.text(), "repeat count 0");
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
    if (lexer.next() != '.') reject(lexer.text(), "F without .d");
    d.decimals = lexer.number();
    if (d.decimals < 0) reject(lexer.text(), "F without .d");
  } else {
    reject(lexer.text(), "unsupported descriptor");
  }
  return d;
}

}  // namespace

FormatText::FormatText(std::string_view stored_text) {
  const std::size_t open = stored_text.find('(');
  if (open == std::string_view::npos) reject(stored_text, "no \"(\"");
  if (stored_text.substr(0, open).find_first_not_of(' ') != std::string_view::npos) {
    reject(stored_text, "text before \"(\"");
  }
  FormatLexer lexer(stored_text, open + 1);
  for (;;) {
    const char c = lexer.peek();
    if (c == ')') break;
    if (c == '\0') reject(stored_text, "no final \")\"");
    if (c == ',') {
      lexer.next();
      continue;
    }
    const Descriptor d = parse_descriptor(lexer, lexer.number());
    descriptors_.push_back(d);
    has_data_ = has_data_ || d.kind != Descriptor::Kind::skip;
    if (d.kind == Descriptor::Kind::text && d.width == 0) {
      extent_ = std::string_view::npos;
    } else if (extent_ != std::string_view::npos) {
      extent_ += static_cast<std::size_t>(d.repeat) * static_cast<std::size_t>(d.width);
    }
  }
}

CharacterColumns character_columns(const FormatText& format, std::size_t items,
                                   std::size_t record_length) {
  CharacterColumns out;
  std::size_t at = 0;
  for (const Descriptor& d : format.descriptors()) {
    if (out.column.size() == items) break;
    if (d.kind == Descriptor::Kind::skip) {
      at += static_cast<std::size_t>(d.width);
      continue;
    }
    if (d.kind != Descriptor::Kind::text || d.width != 1 ||
        out.column.size() + static_cast<std::size_t>(d.repeat) > items) {
      throw std::invalid_argument("character columns: only A1 items and nX expected");
    }
    for (int r = 0; r < d.repeat; ++r) out.column.push_back(at++);
  }
  if (out.column.size() != items || at > record_length) {
    throw std::invalid_argument("character columns: the items do not fit the record");
  }
  out.end = at;
  return out;
}

}  // namespace mpeph::fields
