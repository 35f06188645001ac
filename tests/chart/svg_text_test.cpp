// Text for the SVG document: whatever bytes a table or a catalogue holds,
// what goes into the document is well-formed UTF-8 that XML allows; dates
// and steps as the chart writes them (times of day and steps under a day in
// hours).
#include "chart/svg_text.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "chart/chart.h"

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

TEST(DateLabels, DaysAndHours) {
  struct Case {
    double day;
    bool with_year;
    const char* expected;
  };
  const Case cases[] = {
      {1.0, true, "1990 Apr 1"},     {13.0, false, "Apr 13"},
      {13.54, false, "Apr 13 13h"},  // 12.96 h: the table's 0.01 day of 13h
      {13.5, false, "Apr 13 12h"},   {13.04, false, "Apr 13 1h"},
      {13.1, false, "Apr 13 2h24m"}, {13.99, false, "Apr 13 23h46m"},
      {13.004, false, "Apr 13"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(date_label(1990, 4, c.day, c.with_year), c.expected) << c.day;
  }
}

// A table of hourly rows says so in its heading.
TEST(DateLabels, StepsUnderADayInHours) {
  struct Case {
    double step;  // days
    const char* expected;
  };
  const Case cases[] = {{1.0 / 24.0, "every 1 h, 6 dates"}, {0.01, "every 14.4 min, 6 dates"},
                        {0.25, "every 6 h, 6 dates"},       {0.5 / 24.0, "every 30 min, 6 dates"},
                        {1.0, "every 1 day, 6 dates"},      {2.5, "every 2.5 days, 6 dates"}};
  for (const Case& c : cases) {
    Table table;
    table.name = "HOURLY";
    for (int i = 0; i < 6; ++i) {
      TableRow r;
      r.year = 1990;
      r.month = 4;
      r.day = 13.0 + c.step * i;
      r.jd = 2447994.5 + c.step * i;
      r.ra_hours = 5.0 + 0.01 * i;
      r.dec_degrees = 20.0;
      table.rows.push_back(r);
    }
    const Chart chart = draw_chart(table, {}, {});
    EXPECT_NE(chart.svg.find(c.expected), std::string::npos) << c.expected;
  }
}

}  // namespace
}  // namespace mpeph::chart
