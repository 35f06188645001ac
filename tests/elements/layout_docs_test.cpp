// The tables of the two element-line layouts in README.md and in the manual
// page man/mpeph.1 are those of the format texts that read the line: every
// row's columns, width and edit descriptor, the columns not read, and the
// range each bounded field is tested against.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdio>
#include <optional>
#include <regex>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "elements/element_layouts.h"
#include "fields/format.h"
#include "support/run_mpeph.h"
#include "time/calendar.h"

namespace mpeph::elements {
namespace {

// One row of a layout table: "11-20  10  F10.6  M, mean anomaly ...", or a
// row of columns not read (no descriptor).
struct LayoutRow {
  std::size_t first = 0;
  std::size_t last = 0;
  std::size_t width = 0;
  std::string descriptor;  // "F10.6", or empty where the columns are not read
  std::string content;
  bool operator==(const LayoutRow&) const = default;
};

std::ostream& operator<<(std::ostream& out, const LayoutRow& r) {
  return out << r.first << "-" << r.last << " (" << r.width << ") " << r.descriptor << " "
             << r.content;
}

std::string descriptor_text(const fields::Descriptor& d) {
  const char letter = d.kind == fields::Descriptor::Kind::text      ? 'A'
                      : d.kind == fields::Descriptor::Kind::integer ? 'I'
                                                                    : 'F';
  std::string text(1, letter);
  text += std::to_string(d.width);
  if (d.kind == fields::Descriptor::Kind::real) {
    text += '.';
    text += std::to_string(d.decimals);
  }
  return text;
}

// The rows a format text lays out: one per item, one per skip.  Contents
// are left empty.
std::vector<LayoutRow> rows_of(const fields::FormatText& format) {
  std::vector<LayoutRow> rows;
  std::size_t at = 1;
  for (const fields::Descriptor& d : format.descriptors()) {
    const auto width = static_cast<std::size_t>(d.width);
    if (d.kind == fields::Descriptor::Kind::skip) {
      rows.push_back({at, at + width - 1, width, "", ""});
      at += width;
      continue;
    }
    for (int k = 0; k < d.repeat; ++k) {
      rows.push_back({at, at + width - 1, width, descriptor_text(d), ""});
      at += width;
    }
  }
  return rows;
}

// The rows of the table that follows the line holding `heading` in a
// document: its lines that start with columns and a width.  Continuation
// lines (content only) are skipped; the table ends at a line that is
// neither.  The manual page's "\-" is a hyphen; a comment's "//" is dropped.
std::vector<LayoutRow> table_after(const std::string& document, std::string_view heading) {
  static const std::regex kRow(
      R"(^\s*(\d+)(?:\\?-(\d+))?\s+(\d+)\s+([AIF]\d+(?:\.\d+)?)?\s*(.*)$)");
  static const std::regex kHeader(R"(^\s*cols\s+width\s+format\s+content\s*$)");
  std::vector<LayoutRow> rows;
  std::istringstream in(document);
  std::string line;
  bool found = false;
  bool in_table = false;
  while (std::getline(in, line)) {
    if (!found) {
      found = line.find(heading) != std::string::npos;
      continue;
    }
    std::smatch m;
    if (!in_table) {
      in_table = std::regex_match(line, kHeader);
      continue;
    }
    if (std::regex_match(line, m, kRow)) {
      const std::size_t first = std::stoul(m[1]);
      const std::size_t last = m[2].matched ? std::stoul(m[2]) : first;
      rows.push_back({first, last, std::stoul(m[3]), m[4], m[5]});
    } else if (line.find_first_not_of(' ') == std::string::npos || line.size() < 20 ||
               line.substr(0, 20).find_first_not_of(' ') != std::string::npos) {
      break;
    }
  }
  return rows;
}

// The upper bound a field is tested against, in the words of the tables
// ("0 <= w < 360"), by the field's descriptor text; none for the others.
std::optional<double> upper_bound_in(const std::string& content) {
  static const std::regex kBound(R"(< (\d+(?:\.\d+)?))");
  std::smatch m;
  if (!std::regex_search(content, m, kBound)) return std::nullopt;
  return std::stod(m[1]);
}

struct Layout {
  const char* name;
  std::string_view readme_heading;
  std::string_view manual_heading;
  const fields::FormatText& format;
  // The upper bound of each item (in the order of the format's items).
  std::vector<std::optional<double>> bounds;
};

std::vector<std::optional<double>> data_bounds(const std::vector<LayoutRow>& rows) {
  std::vector<std::optional<double>> bounds;
  for (const LayoutRow& r : rows) {
    if (!r.descriptor.empty()) bounds.push_back(upper_bound_in(r.content));
  }
  return bounds;
}

TEST(LayoutTables, ReadmeAndManualPageShowTheFormatsTheReaderUses) {
  const std::optional<double> none;
  const std::vector<Layout> layouts{
      {"packed",
       "Packed layout (columns 1-94)",
       ".SS Packed layout",
       fields::format_of<kPackedFormat>(),
       {none, none, none, kAngleLimit, kAngleLimit, kAngleLimit, kEccentricityLimit, none,
        kDistanceLimit, none, none, none, time::kDayLimit}},
      {"named",
       "Named layout (columns 1-66",
       ".SS Named layout",
       fields::format_of<kNamedFormat>(),
       {none, none, none, none, time::kDayLimit, none, kAngleLimit, kAngleLimit, kAngleLimit,
        kEccentricityLimit, kDistanceLimit}},
  };
  const std::string readme = testing::read_source_file("README.md");
  const std::string manual = testing::read_source_file("man/mpeph.1");
  for (const Layout& layout : layouts) {
    const std::vector<LayoutRow> expected = rows_of(layout.format);
    for (const auto& [document, heading] :
         {std::pair{&readme, layout.readme_heading}, std::pair{&manual, layout.manual_heading}}) {
      const std::vector<LayoutRow> shown = table_after(*document, heading);
      ASSERT_EQ(shown.size(), expected.size()) << layout.name << " after " << heading;
      for (std::size_t i = 0; i < shown.size(); ++i) {
        LayoutRow row = shown[i];
        row.content.clear();
        EXPECT_EQ(row, expected[i]) << layout.name << " after " << heading;
      }
      EXPECT_EQ(data_bounds(shown), layout.bounds) << layout.name << " after " << heading;
    }
  }
}

// The packed layout fills the record; the layout mark's column is that of
// the point of the semimajor axis in the packed layout, and beyond the
// named layout's last field.
TEST(LayoutTables, RecordLengthAndLayoutMark) {
  const std::vector<LayoutRow> packed = rows_of(fields::format_of<kPackedFormat>());
  EXPECT_EQ(packed.back().last, kRecordLength);
  const std::vector<LayoutRow> named = rows_of(fields::format_of<kNamedFormat>());
  const std::vector<LayoutRow> mark = rows_of(fields::format_of<kLayoutTestFormat>());
  ASSERT_EQ(mark.size(), 2u);
  EXPECT_GT(mark[1].first, named.back().last);
  // a: F10.7 in 71-80, its point in column 73 for a < 100.
  EXPECT_EQ(packed[8].descriptor, "F10.7");
  EXPECT_EQ(packed[8].first + 2, mark[1].first);
}

}  // namespace
}  // namespace mpeph::elements
