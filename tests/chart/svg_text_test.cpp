// Text for the SVG document: whatever bytes a table or a catalogue holds,
// what goes into the document is well-formed UTF-8 that XML allows.
#include "chart/svg_text.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

namespace mpeph::chart {
namespace {

// The expected text with each '#' standing for U+FFFD, the replacement
// character: a byte that starts no character allowed is replaced by one,
// and the search goes on at the next byte.
std::string with_replacements(std::string_view pattern) {
  std::string out;
  for (const char c : pattern) {
    if (c == '#') {
      out += "\xef\xbf\xbd";
    } else {
      out += c;
    }
  }
  return out;
}

TEST(SvgText, EscapedTextIsWellFormedXmlWhateverItsBytes) {
  const struct {
    const char* what;
    std::string text;
    const char* shown;  // '#': U+FFFD
  } cases[] = {
      {"plain ASCII", "Alp Tau", "Alp Tau"},
      {"the characters XML reserves", "<a & 'b' \"c\">",
       "&lt;a &amp; &apos;b&apos; &quot;c&quot;&gt;"},
      {"two-, three- and four-byte characters", "\u03b1 \u2033 \U0001F320",
       "\u03b1 \u2033 \U0001F320"},
      {"C0 controls, tab and line feed", std::string("a\x01\tb\nc\x1b", 7), "a##b#c#"},
      {"NUL", std::string("a\0b", 3), "a#b"},
      {"DEL", "a\x7f", "a#"},
      {"a C1 control as UTF-8 (CSI)", "a\xc2\x9b", "a##"},
      {"a C1 control byte alone", "a\x9b", "a#"},
      {"Latin-1, not UTF-8", "Ca\xf1on", "Ca#on"},
      {"a sequence cut short at the end", "a\xe2\x80", "a##"},
      {"a sequence cut by an ASCII byte", "\xe2\x80x", "##x"},
      {"an overlong slash", "\xc0\xaf", "##"},
      {"an overlong three-byte form", "\xe0\x80\xaf", "###"},
      {"a surrogate", "\xed\xa0\x80", "###"},
      {"beyond U+10FFFF", "\xf4\x90\x80\x80", "####"},
      {"U+FFFE and U+FFFF", "\xef\xbf\xbe\xef\xbf\xbf", "######"},
      {"bytes that never start a character", "\xff\xfe", "##"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(escaped(c.text), with_replacements(c.shown)) << c.what;
  }
}

}  // namespace
}  // namespace mpeph::chart
