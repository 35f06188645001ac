// Scanning of format texts into descriptor lists.
#include <gtest/gtest.h>

#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "fields/format.h"

namespace mpeph::fields {
namespace {

using Kind = Descriptor::Kind;

// The values expected of one descriptor. For a skip the count before the X is held in the width
// and the repeat is 1, so 72X is {skip, 1, 72, 0}; an A without a width has width 0.
struct Expected {
  Kind kind;
  int repeat;
  int width;
  int decimals;
};

// The name becomes part of the test name, so it must be unique within the suite and made of
// letters and digits. The extent is the record length in columns, or kUnbounded where the list has
// no fixed length.
struct ParseCase {
  const char* name;
  std::string text;
  std::vector<Expected> list;
  std::size_t extent;
};

// A case shows as its format text, so that test listings stay short and the
// same from build to build.
void PrintTo(const ParseCase& c, std::ostream* os) { *os << ::testing::PrintToString(c.text); }

// The fixture holds no state; it only gives the parameterised test its ParseCase.
class FormatTextParse : public ::testing::TestWithParam<ParseCase> {};

TEST_P(FormatTextParse, GivesDescriptorsAndExtent) {
  const ParseCase& c = GetParam();
  const FormatText format(c.text);
  // The sizes must agree before the loop, which indexes both lists by the same number; a mere
  // EXPECT would let it run past the shorter one.
  ASSERT_EQ(format.descriptors().size(), c.list.size());
  for (std::size_t i = 0; i < c.list.size(); ++i) {
    const Descriptor& d = format.descriptors()[i];
    EXPECT_EQ(d.kind, c.list[i].kind) << "descriptor " << i;
    EXPECT_EQ(d.repeat, c.list[i].repeat) << "descriptor " << i;
    EXPECT_EQ(d.width, c.list[i].width) << "descriptor " << i;
    EXPECT_EQ(d.decimals, c.list[i].decimals) << "descriptor " << i;
  }
  EXPECT_EQ(format.record_extent(), c.extent);
}

// This is what record_extent gives for a list containing an A without a width, whose length
// depends on the item.
constexpr std::size_t kUnbounded = std::string_view::npos;

// Each extent is the sum of repeat times width: (2I2, F2.0) gives 2 × 2 + 2 = 6, and
// (3f10.6,2a2,x,i1) gives 30 + 4 + 1 + 1 = 36, where an x without a count skips one column. Blanks
// are ignored even between the digits of a number, so "1 0A1" means ten A1 fields.
INSTANTIATE_TEST_SUITE_P(
    Texts, FormatTextParse,
    ::testing::Values(ParseCase{"LeadingBlankAndTrailingCarriageReturnIgnored",
                                " (A94)\r",
                                {{Kind::text, 1, 94, 0}},
                                94},
                      ParseCase{"SkipThenText",
                                " (72X,A1)\r",
                                {{Kind::skip, 1, 72, 0}, {Kind::text, 1, 1, 0}},
                                73},
                      ParseCase{"DateAnswerList",
                                " (I4,I3,1X,A2,A1,A5)\r",
                                {{Kind::integer, 1, 4, 0},
                                 {Kind::integer, 1, 3, 0},
                                 {Kind::skip, 1, 1, 0},
                                 {Kind::text, 1, 2, 0},
                                 {Kind::text, 1, 1, 0},
                                 {Kind::text, 1, 5, 0}},
                                16},
                      ParseCase{"BlanksInsideListIgnored",
                                " (2I2,     F2.0)",
                                {{Kind::integer, 2, 2, 0}, {Kind::real, 1, 2, 0}},
                                6},
                      ParseCase{"BlanksInsideNumbersIgnored",
                                "(1 0A1, F1 0. 6)",
                                {{Kind::text, 10, 1, 0}, {Kind::real, 1, 10, 6}},
                                20},
                      ParseCase{"LowerCaseLetters",
                                "(3f10.6,2a2,x,i1)",
                                {{Kind::real, 3, 10, 6},
                                 {Kind::text, 2, 2, 0},
                                 {Kind::skip, 1, 1, 0},
                                 {Kind::integer, 1, 1, 0}},
                                36},
                      ParseCase{"TextWithoutWidthIsUnbounded",
                                "(1X,A)",
                                {{Kind::skip, 1, 1, 0}, {Kind::text, 1, 0, 0}},
                                kUnbounded},
                      ParseCase{"NothingAfterFinalParenthesisLookedAt",
                                " (F7.0)garbage(((",
                                {{Kind::real, 1, 7, 0}},
                                7},
                      ParseCase{"EmptyList", "()", {}, 0}),
    [](const ::testing::TestParamInfo<ParseCase>& info) { return std::string(info.param.name); });

TEST(FormatTextParse, ElementLineListCoversItsColumns) {
  // The packed element layout: 5 + 5 + 30 + 9 + 10 + 11 + 10 + 2 + 4 + 2 + 4 + 2 columns.
  const FormatText format(" (A5,F5.2,3F10.6,F9.6,F10.8,F11.9,F10.7,2X,F4.1,2X,2I2,     F2.0)\r");
  // A repeated descriptor is one entry, so 3F10.6 and 2I2 each count once here but with all their
  // columns in the extent.
  EXPECT_EQ(format.descriptors().size(), 12u);
  EXPECT_EQ(format.record_extent(), 94u);
}

// In order, the texts lack the opening parenthesis, lack the closing one, have a letter before the
// list, lack a width, lack the decimals of F without and with a point, use an unknown letter,
// repeat zero times, nest a list and give a width of zero.
TEST(FormatTextReject, MalformedTextsThrow) {
  for (const char* text :
       {"A5", "(A5", "x(A5)", "(I)", "(F8)", "(F8.)", "(Q5)", "(0I2)", "((I2))", "(I0)"}) {
    EXPECT_THROW(FormatText{text}, std::invalid_argument) << text;
  }
}

// The descriptor of a data item, counted over repeats and past the X
// descriptors, worked out at compile time from the text.
TEST(FormatTextParse, ItemDescriptorIsFoundAtCompileTime) {
  // The data items number from 0 and skips are not counted: item 0 is I4, items 1 to 3 are the
  // repeats of F6.2, item 4 is A1 and item 5 is F5.1.
  constexpr std::string_view kText = "(I4,2X,3F6.2,A1,F5.1)";
  static_assert(item_descriptor(kText, 0).kind == Descriptor::Kind::integer);
  static_assert(item_descriptor(kText, 3).decimals == 2);
  static_assert(item_descriptor(kText, 4).kind == Descriptor::Kind::text);
  static_assert(item_descriptor(kText, 5).width == 5);
  EXPECT_EQ(item_descriptor(kText, 5).decimals, 1);
  // Item 6 lies past the end of the list. In a run-time call this is an exception; the same call
  // inside a static_assert would not compile.
  EXPECT_THROW(item_descriptor(kText, 6), std::invalid_argument);
  // The same text through format_of gives the same list as FormatText.
  EXPECT_EQ(format_of<"(I4,2X,3F6.2,A1,F5.1)">().descriptors().size(), 5u);
}

}  // namespace
}  // namespace mpeph::fields

namespace mpeph::fields {
namespace {

// The columns worked out once must be those that the field reads and writes
// use: a record of distinct characters read item by item gives back exactly
// the characters at those columns, and writing puts them there.
TEST(CharacterColumns, AgreeWithReadingAndWritingItemByItem) {
  const FormatText format(
      " (10A1,3A1,4X,3A1,1X,5A1,3X,4A1,A1,4A1,2X,6A1,2X,6A1,4X,5A1,3X,5A1,4X,4A1,I1)\r");
  // The A1 fields serve 56 items, so the I1 at the end of the list is not reached by the read
  // below or by the column calculation.
  constexpr std::size_t kItems = 56;
  constexpr std::size_t kLength = 80;
  const CharacterColumns columns = character_columns(format, kItems, kLength);
  std::string record(kLength, ' ');
  // The codes run from '!' (33) to 'p' (112), all different, so a character read from a wrong
  // column cannot pass for the right one.
  for (std::size_t i = 0; i < kLength; ++i) record[i] = static_cast<char>('!' + i);
  std::vector<std::string> cells(kItems, std::string(1, ' '));
  std::vector<InItem> items;
  for (std::string& cell : cells) items.push_back(InItem::of(cell));
  ASSERT_TRUE(read_internal(record, format, items).ok());
  // The columns are indices into the record counted from 0, unlike the first column that
  // item_columns gives, which counts from 1.
  for (std::size_t i = 0; i < kItems; ++i) EXPECT_EQ(cells[i][0], record[columns.column[i]]) << i;
  EXPECT_EQ(columns.end, 79u);  // the precision digit follows in column 80

  // The fields and skips take 10 + 3 + 1 + 2 + 1 + 5 = 22 columns for 20 items, which are the two
  // numbers passed to character_columns below.
  const FormatText print(" (10A1,3A1,1X,2A1,1X,5A1)\r");
  const CharacterColumns laid = character_columns(print, 20, 22);
  std::vector<OutItem> out_items;
  // The items are built from one-character views into this string, so it must outlive the write.
  const std::string values = "abcdefghijklmnopqrst";
  for (std::size_t i = 0; i < 20; ++i)
    out_items.push_back(OutItem::of(std::string_view(&values[i], 1)));
  std::string written(22, '?');
  ASSERT_TRUE(write_internal(std::span<char>(written), print, out_items).ok());
  for (std::size_t i = 0; i < 20; ++i) EXPECT_EQ(written[laid.column[i]], values[i]) << i;
}

// The columns of an item agree with what a read of the item alone takes.
TEST(ItemColumns, FollowRepeatCountsAndSkips) {
  const FormatText format("(A9,1X,F5.2,1X,2I2,F2.0)");
  struct Case {
    std::size_t item;
    std::size_t first;
    std::size_t width;
  };
  // The nine columns of A9 and one skip put item 1 at column 11. The repeats of 2I2 are separate
  // items, at 17 and 19. Item 5 is past the list and gives zero for both numbers, which no real
  // item can have since columns count from 1.
  const Case cases[] = {{0, 1, 9}, {1, 11, 5}, {2, 17, 2}, {3, 19, 2}, {4, 21, 2}, {5, 0, 0}};
  for (const Case& c : cases) {
    const ItemColumns at = item_columns(format, c.item);
    EXPECT_EQ(at.first, c.first) << c.item;
    EXPECT_EQ(at.width, c.width) << c.item;
  }
}

// The refusals are, in turn, a second item that is not a text, a text field wider than one
// character, a layout of 5 + 3 = 8 columns in a record of 7, and a list that serves two items
// where three are asked for.
TEST(CharacterColumns, FormatsWithOtherItemsOrTooLongAreRefused) {
  EXPECT_THROW(character_columns(FormatText("(A1,I1)"), 2, 10), std::invalid_argument);
  EXPECT_THROW(character_columns(FormatText("(A2)"), 1, 10), std::invalid_argument);
  EXPECT_THROW(character_columns(FormatText("(5X,3A1)"), 3, 7), std::invalid_argument);
  EXPECT_THROW(character_columns(FormatText("(2A1)"), 3, 7), std::invalid_argument);
}

}  // namespace
}  // namespace mpeph::fields
