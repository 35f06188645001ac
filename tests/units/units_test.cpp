// The element file's lines and the table file's records.
#include "units/units.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace mpeph::units {
namespace {

// All records the unit gives (each cut to max_columns) until the end.
std::vector<std::string> lines_of(const std::string& bytes, std::size_t max_columns = 200) {
  StringSource source(bytes);
  InputUnit unit(source, "ELS.IN");
  std::vector<std::string> lines;
  std::string_view record;
  while (unit.next_record(max_columns, record).ok()) lines.emplace_back(record);
  return lines;
}

TEST(ElementFileLines, EveryLineEndFormEndsALine) {
  using Lines = std::vector<std::string>;
  EXPECT_EQ(lines_of("a\r\nb\r\n"), (Lines{"a", "b"}));
  EXPECT_EQ(lines_of("a\rb\r"), (Lines{"a", "b"}));
  EXPECT_EQ(lines_of("a\nb\n"), (Lines{"a", "b"}));   // a line feed alone ends a line
  EXPECT_EQ(lines_of("a\n\rb"), (Lines{"a", "", "b"}));
  EXPECT_EQ(lines_of("last line"), (Lines{"last line"}));
}

TEST(ElementFileLines, CtrlZAndThePhysicalEndEndTheData) {
  using Lines = std::vector<std::string>;
  EXPECT_EQ(lines_of(""), Lines{});
  EXPECT_EQ(lines_of("\x1a" "after\r\n"), Lines{});
  EXPECT_EQ(lines_of("a\r\nb\x1a" "c\r\n"), (Lines{"a", "b"}));
  EXPECT_EQ(lines_of("a\r\n"), (Lines{"a"}));
}

TEST(ElementFileLines, ReadKeepsOnlyTheColumnsItNeedsAndSkipsTheRest) {
  const std::string long_line = std::string(120, 'x') + "\r\nsecond\r\n";
  using Lines = std::vector<std::string>;
  EXPECT_EQ(lines_of(long_line, 94), (Lines{std::string(94, 'x'), "second"}));
}

TEST(ElementFileLines, BytesAboveTheAsciiRangeAndNulBelongToTheLine) {
  const std::string bytes("\x00\xff\x80z\r\n", 6);
  const std::vector<std::string> lines = lines_of(bytes);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0], std::string("\x00\xff\x80z", 4));
}

TEST(TableFileRecords, EachRecordEndsWithCrLfAndClosingWritesOneCtrlZ) {
  StringSink sink;
  OutputUnit unit(sink, "EPH.OUT");
  ASSERT_TRUE(unit.deliver("  name   ").ok());
  ASSERT_TRUE(unit.deliver("").ok());
  ASSERT_TRUE(unit.close());
  EXPECT_TRUE(unit.close());  // a second close writes nothing more
  EXPECT_EQ(sink.bytes, std::string("  name   \r\n\r\n\x1a"));
}

class FullDevice final : public ByteSink {
 public:
  bool write(const char*, std::size_t) override { return false; }
};

TEST(TableFileRecords, DeviceThatRefusesTheBytesIsReportedNotClaimedWritten) {
  FullDevice device;
  OutputUnit unit(device, "EPH.OUT");
  ASSERT_TRUE(unit.deliver("row").ok());  // still buffered
  EXPECT_FALSE(unit.close());
  EXPECT_TRUE(unit.failed());
}

TEST(UnitFileNames, NamesFollowTheEightDotThreeRule) {
  EXPECT_EQ(unit_file_name("els.in  "), std::optional<std::string>("ELS.IN"));
  EXPECT_EQ(unit_file_name("EPH.OUT"), std::optional<std::string>("EPH.OUT"));
  EXPECT_EQ(unit_file_name("c:ABCDEFGH.XYZ"), std::optional<std::string>("C:ABCDEFGH.XYZ"));
  EXPECT_FALSE(unit_file_name("ABCDEFGHI.X").has_value());
  EXPECT_FALSE(unit_file_name("A.XYZW").has_value());
  EXPECT_FALSE(unit_file_name("").has_value());
}

}  // namespace
}  // namespace mpeph::units
