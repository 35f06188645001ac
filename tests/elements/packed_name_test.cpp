// Tests of the packed-field decoder.  Expected names are the examples of the
// Minor Planet Center's description of its packed designations and hand
// decodings of the rules.
#include "elements/packed_name.h"

#include <gtest/gtest.h>

#include <string>

namespace mpeph::elements {
namespace {

struct PackedCase {
  std::string packed;
  std::string name;
};

void expect_names(const PackedCase* first, const PackedCase* last) {
  for (const PackedCase* c = first; c != last; ++c) {
    const std::string got = decode_packed_field(c->packed);
    EXPECT_EQ(got.size(), 9u) << "[" << c->packed << "]";
    EXPECT_EQ(got, c->name) << "[" << c->packed << "]";
  }
}

// clang-format off
TEST(PackedName, SurveyDesignationsReplaceTheThousandsLetterFromTheirOwnRow) {
  const PackedCase cases[] = {
      {"D123P", "4123 P-L "},
      {"V456S", "2456 T-2 "},
      {"c789T", "3789 T-3 "},
      {"I999P", "9999 P-L "},
      {"Y001S", "5001 T-2 "},
      {"e500T", "5500 T-3 "},
      {"2040P", "2040 P-L "},  // a digit in column 1 stays
      {"A123P", "A123 P-L "},  // a letter outside the P row stays
      {"Z456S", "Z456 T-2 "},
      {"B456S", "B456 T-2 "},  // a P-row letter is not looked up in the S row
      {"U456T", "U456 T-3 "},  // nor an S-row letter in the T row
      {"C456T", "C456 T-3 "},  // the T row holds lowercase letters only
      {"204 P", "204  P-L "},  // a blank in column 4 sorts below the digits
      {"D12AP", "412A P-L "},  // c3 c4 is compared as a text: "2A" is below "99"
  };
  expect_names(std::begin(cases), std::end(cases));
}

TEST(PackedName, SurveyCodeWithLettersInColumns3And4IsAProvisionalDesignation) {
  const PackedCase cases[] = {
      {"ABCDP", "19AB CD25"},
      {"89A9P", "1989 A925"},  // c3 above "9": c3 c4 is above "99"
  };
  expect_names(std::begin(cases), std::end(cases));
}
// clang-format on

TEST(PackedName, PermanentNumberIsTheFieldFollowedByFourBlanks) {
  const PackedCase cases[] = {
      {"01566", "01566    "},
      {"     ", "         "},  // an all-blank field
      {"00433", "00433    "},
      {"AB9CD", "AB9CD    "},  // only column 3 decides
  };
  expect_names(std::begin(cases), std::end(cases));
}

TEST(PackedName, YearBelow25TakesTheEarlyFormAnd25TheCenturyForm) {
  const PackedCase cases[] = {
      {"24RA ", "A924 RA  "},
      {"24AB ", "A924 AB  "},
      {"24ABC", "A924 AB  "},  // the early form shows no cycle
      {"25AB ", "1925 AB  "},
  };
  expect_names(std::begin(cases), std::end(cases));
}

// clang-format off
TEST(PackedName, CycleCountOfTheFifthCharacter) {
  const std::string nul2(2, '\0');
  const PackedCase cases[] = {
      {"89AB1", "1989 AB1 "},
      {"89ABC", "1989 AB12"},
      {"76TA ", "1976 TA  "},
      {"89AB9", "1989 AB9 "},
      {"89ABA", "1989 AB10"},
      {"89ABZ", "1989 AB35"},
      {"89ABa", "1989 AB36"},
      {"89ABz", "1989 AB61"},
      {"89AB0", "1989 AB" + nul2},  // not in the table: two characters of code 0
      {"89AB.", "1989 AB" + nul2},
  };
  expect_names(std::begin(cases), std::end(cases));
}

// Bytes above 127 (here 0351 and 0301, octal) compare above every digit and
// letter; a signed-char comparison would take them for small codes and
// choose the wrong kind.
TEST(PackedName, BytesAbove127CompareByTheirUnsignedCode) {
  const PackedCase cases[] = {
      {"E1\3513P", "19E1 \351325"},  // not a survey number, not a permanent number
      {"89\351A ", "1989 \351A  "},
      {"\3010AB ", "19\3010 AB  "},  // column 1 above "2": the century form
  };
  expect_names(std::begin(cases), std::end(cases));
}
// clang-format on

}  // namespace
}  // namespace mpeph::elements
