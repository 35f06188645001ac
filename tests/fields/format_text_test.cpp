// Scanning of format texts into descriptor lists.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "fields/format.h"

namespace mpeph::fields {
namespace {

using Kind = Descriptor::Kind;

struct Expected {
  Kind kind;
  int repeat;
  int width;
  int decimals;
};

struct ParseCase {
  const char* name;
  std::string text;
  std::vector<Expected> list;
  std::size_t extent;
};

class FormatTextParse : public ::testing::TestWithParam<ParseCase> {};

TEST_P(FormatTextParse, GivesDescriptorsAndExtent) {
  const ParseCase& c = GetParam();
  const FormatText format(c.text);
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

constexpr std::size_t kUnbounded = std::string_view::npos;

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
  EXPECT_EQ(format.descriptors().size(), 12u);
  EXPECT_EQ(format.record_extent(), 94u);
}

TEST(FormatTextReject, MalformedTextsThrow) {
  for (const char* text :
       {"A5", "(A5", "x(A5)", "(I)", "(F8)", "(F8.)", "(Q5)", "(0I2)", "((I2))", "(I0)"}) {
    EXPECT_THROW(FormatText{text}, std::invalid_argument) << text;
  }
}

}  // namespace
}  // namespace mpeph::fields
