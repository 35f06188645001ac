// A well-formedness check of an XML document, as strict as an XML parser's
// for what an SVG of mpeph-chart can hold: well-formed UTF-8 of characters
// XML allows; an optional declaration; one root element; elements nested
// and closed with their own names; attributes quoted, unique in their
// element, without "<" and with "&" only in references; text without "<",
// with "&" only in references and without "]]>"; comments; nothing but
// blanks and comments after the root.  No DTD, CDATA or processing
// instructions are taken (the chart writes none).
#pragma once

#include <cstddef>
#include <cstdint>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace mpeph::fuzz {

class XmlCheck {
 public:
  // An empty text when the document is well-formed, else what is wrong and
  // where (a byte offset).
  static std::string fault_of(std::string_view document) {
    XmlCheck c(document);
    c.document();
    return c.fault_;
  }

 private:
  explicit XmlCheck(std::string_view text) : s_(text) {}

  bool failed(const char* what) {
    if (fault_.empty()) fault_ = std::string(what) + " at byte " + std::to_string(at_);
    return false;
  }
  bool more() const { return at_ < s_.size(); }
  bool looking_at(std::string_view t) const { return s_.substr(at_, t.size()) == t; }
  static bool is_blank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }
  void skip_blanks() {
    while (more() && is_blank(s_[at_])) ++at_;
  }

  // The character at `at_` (advanced past it), or -1 when its bytes are not
  // well-formed UTF-8 of a character XML allows.
  std::int32_t character() {
    const auto lead = static_cast<unsigned char>(s_[at_]);
    std::size_t length = lead < 0x80             ? 1
                         : (lead & 0xe0) == 0xc0 ? 2
                         : (lead & 0xf0) == 0xe0 ? 3
                         : (lead & 0xf8) == 0xf0 ? 4
                                                 : 0;
    if (length == 0 || at_ + length > s_.size()) return -1;
    std::uint32_t code = length == 1 ? lead : lead & (0x7fu >> length);
    for (std::size_t k = 1; k < length; ++k) {
      const auto b = static_cast<unsigned char>(s_[at_ + k]);
      if ((b & 0xc0) != 0x80) return -1;
      code = code << 6 | (b & 0x3fu);
    }
    static constexpr std::uint32_t kLeast[] = {0, 0, 0x80, 0x800, 0x10000};
    if (code < kLeast[length]) return -1;  // an overlong form
    const bool allowed = code == 0x9 || code == 0xa || code == 0xd ||
                         (code >= 0x20 && code <= 0xd7ff) || (code >= 0xe000 && code <= 0xfffd) ||
                         (code >= 0x10000 && code <= 0x10ffff);
    if (!allowed) return -1;
    at_ += length;
    return static_cast<std::int32_t>(code);
  }

  static bool name_start(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' || c == ':';
  }
  static bool name_char(char c) {
    return name_start(c) || (c >= '0' && c <= '9') || c == '-' || c == '.';
  }
  // An ASCII name (the chart's names are all ASCII).
  bool name(std::string& out) {
    if (!more() || !name_start(s_[at_])) return failed("a name expected");
    const std::size_t from = at_;
    while (more() && name_char(s_[at_])) ++at_;
    out = std::string(s_.substr(from, at_ - from));
    return true;
  }

  // A reference after its "&": &amp; &lt; &gt; &quot; &apos; &#N; &#xH;.
  bool reference() {
    for (std::string_view named : {"amp;", "lt;", "gt;", "quot;", "apos;"}) {
      if (looking_at(named)) {
        at_ += named.size();
        return true;
      }
    }
    if (!looking_at("#")) return failed("an unknown entity");
    ++at_;
    const bool hex = looking_at("x");
    if (hex) ++at_;
    std::uint32_t code = 0;
    std::size_t digits = 0;
    for (; more() && s_[at_] != ';'; ++at_, ++digits) {
      const char c = s_[at_];
      int d = -1;
      if (c >= '0' && c <= '9') d = c - '0';
      if (hex && c >= 'a' && c <= 'f') d = c - 'a' + 10;
      if (hex && c >= 'A' && c <= 'F') d = c - 'A' + 10;
      if (d < 0 || code > 0x10ffff) return failed("a bad character reference");
      code = code * (hex ? 16 : 10) + static_cast<std::uint32_t>(d);
    }
    if (!more() || digits == 0) return failed("a character reference without its end");
    ++at_;
    const bool allowed = code == 0x9 || code == 0xa || code == 0xd ||
                         (code >= 0x20 && code <= 0xd7ff) || (code >= 0xe000 && code <= 0xfffd) ||
                         (code >= 0x10000 && code <= 0x10ffff);
    return allowed || failed("a reference to a character XML does not allow");
  }

  bool attribute_value() {
    if (!more() || (s_[at_] != '"' && s_[at_] != '\'')) return failed("a quoted value expected");
    const char quote = s_[at_++];
    while (more() && s_[at_] != quote) {
      if (s_[at_] == '<') return failed("\"<\" in an attribute value");
      if (s_[at_] == '&') {
        ++at_;
        if (!reference()) return false;
        continue;
      }
      if (character() < 0) return failed("a byte that is no allowed character");
    }
    if (!more()) return failed("an attribute value without its end");
    ++at_;
    return true;
  }

  bool comment() {  // after "<!--"
    const std::size_t end = s_.find("--", at_);
    if (end == std::string_view::npos || s_.substr(end, 3) != "-->") {
      return failed("a comment without its end, or \"--\" inside one");
    }
    while (at_ < end) {
      if (character() < 0) return failed("a byte that is no allowed character");
    }
    at_ = end + 3;
    return true;
  }

  // A start tag after its "<": its name, attributes, and whether it closes
  // itself.
  bool start_tag(std::string& tag, bool& empty) {
    if (!name(tag)) return false;
    std::set<std::string> seen;
    for (;;) {
      const std::size_t before = at_;
      skip_blanks();
      if (looking_at("/>")) {
        at_ += 2;
        empty = true;
        return true;
      }
      if (looking_at(">")) {
        ++at_;
        empty = false;
        return true;
      }
      if (at_ == before) return failed("no blank before an attribute");
      std::string attribute;
      if (!name(attribute)) return false;
      if (!seen.insert(attribute).second) return failed("an attribute given twice");
      skip_blanks();
      if (!looking_at("=")) return failed("\"=\" expected");
      ++at_;
      skip_blanks();
      if (!attribute_value()) return false;
    }
  }

  bool text() {
    while (more() && s_[at_] != '<') {
      if (looking_at("]]>")) return failed("\"]]>\" in text");
      if (s_[at_] == '&') {
        ++at_;
        if (!reference()) return false;
        continue;
      }
      if (character() < 0) return failed("a byte that is no allowed character");
    }
    return true;
  }

  bool misc() {  // blanks and comments outside the root
    for (;;) {
      skip_blanks();
      if (!looking_at("<!--")) return true;
      at_ += 4;
      if (!comment()) return false;
    }
  }

  bool element() {  // from its "<"
    std::vector<std::string> open;
    do {
      if (!text()) return false;
      if (!more()) return failed("the document ends inside an element");
      ++at_;  // '<'
      if (looking_at("!--")) {
        at_ += 3;
        if (!comment()) return false;
        continue;
      }
      if (looking_at("/")) {
        ++at_;
        std::string tag;
        if (!name(tag)) return false;
        skip_blanks();
        if (!looking_at(">")) return failed("\">\" expected after an end tag");
        ++at_;
        if (open.empty() || open.back() != tag) return failed("an end tag of another element");
        open.pop_back();
        continue;
      }
      if (looking_at("!") || looking_at("?")) return failed("a construct the chart never writes");
      std::string tag;
      bool empty = false;
      if (!start_tag(tag, empty)) return false;
      if (!empty) open.push_back(tag);
    } while (!open.empty());
    return true;
  }

  void document() {
    if (looking_at("<?xml ")) {
      const std::size_t end = s_.find("?>", at_);
      if (end == std::string_view::npos) {
        failed("a declaration without its end");
        return;
      }
      at_ = end + 2;
    }
    if (!misc()) return;
    if (!looking_at("<")) {
      failed("no root element");
      return;
    }
    if (!element() || !misc()) return;
    if (more()) failed("more after the root element");
  }

  std::string_view s_;
  std::size_t at_ = 0;
  std::string fault_;
};

}  // namespace mpeph::fuzz
