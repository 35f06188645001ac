// Designations: the packed forms of the MPC read, and the ELS.IN packed field
// written, checked through mpeph's own decoder of that field.
#include "catalogue/designation.h"

#include <gtest/gtest.h>

#include "catalogue/designation_text.h"
#include "elements/packed_name.h"

namespace {

using mpeph::catalogue::heading_label;
using mpeph::catalogue::readable_designation;
using mpeph::catalogue::unpack_comet_designation;
using mpeph::catalogue::unpack_minor_planet_designation;

struct LabelCase {
  const char* packed;    // MPC packed designation: minor planets columns 1-7, comets 1-12
  const char* readable;  // the designation as usually written
  const char* field;     // ELS.IN packed field expected
  const char* heading;   // the name mpeph shows for that field
  bool faithful;
};

void check_label(const LabelCase& c, const std::optional<mpeph::catalogue::Designation>& d) {
  ASSERT_TRUE(d) << c.packed;
  EXPECT_EQ(readable_designation(*d), c.readable) << c.packed;
  const auto label = heading_label(*d);
  EXPECT_EQ(label.field, c.field) << c.packed;
  EXPECT_EQ(mpeph::elements::decode_packed_field(label.field), c.heading) << c.packed;
  EXPECT_EQ(label.faithful, c.faithful) << c.packed;
}

// The packed forms and their readable designations are the examples of the
// MPC's documentation of its formats (mpc-formats.md): 1989 AB1 is J89A01B,
// ~AZaz is 3140113, _QC0aEM is 2026 CZ6190.  The headings follow the rules
// of the packed field: numbers as five digits, provisional designations as
// 19yy, two letters and the cycle count, survey numbers with P-L, T-2, T-3,
// anything else unchanged.
TEST(Designation, EveryKindGetsAFieldThatMpephShowsAsDocumented) {
  const LabelCase minor_planets[] = {
      {"01566  ", "1566", "01566", "01566    ", true},
      {"99999  ", "99999", "99999", "99999    ", true},
      {"J89A01B", "1989 AB1", "89AB1", "1989 AB1 ", true},
      {"J95X00A", "1995 XA", "95XA ", "1995 XA  ", true},
      {"J25A00B", "1925 AB", "25AB ", "1925 AB  ", true},    // first year of the packed range
      {"J76T10A", "1976 TA10", "76TAA", "1976 TA10", true},  // cycle 10: letter A
      {"J89A61B", "1989 AB61", "89ABz", "1989 AB61", true},  // the last cycle the field holds
      {"J89A25P", "1989 AP25", "89APP", "1989 AP25", true},  // cycle letter P, not a survey
      {"PLS2040", "2040 P-L", "2040P", "2040 P-L ", true},
      {"T2S1010", "1010 T-2", "1010S", "1010 T-2 ", true},
      {"T3S3141", "3141 T-3", "3141T", "3141 T-3 ", true},
      // The rest: labels shown unchanged.
      {"A0345  ", "100345", "A0345", "A0345    ", false},
      {"o8792  ", "508792", "o8792", "o8792    ", false},
      {"~0000  ", "620000", "#0000", "#0000    ", false},
      {"~000a  ", "620036", "#0036", "#0036    ", false},
      {"~AZaz  ", "3140113", "#0113", "#0113    ", false},
      {"~zzzz  ", "15396335", "#6335", "#6335    ", false},
      {"K23A12B", "2023 AB12", "K23AB", "K23AB    ", false},
      {"K24A00P", "2024 AP", "K24Ap", "K24Ap    ", false},    // P would read as a survey code
      {"J24A00A", "1924 AA", "J24AA", "J24AA    ", false},    // before 1925
      {"J89A62B", "1989 AB62", "J89AB", "J89AB    ", false},  // cycle above 61
      {"_QC0000", "2026 CA620", "K26CA", "K26CA    ", false},
      {"_QC0aEM", "2026 CZ6190", "K26CZ", "K26CZ    ", false},
      {"_QCzzzz", "2026 CL591673", "K26CL", "K26CL    ", false},
      {"_AH9fZ7", "2010 HJ92809", "K10HJ", "K10HJ    ", false},
      {"T1S3138", "3138 T-1", "3138t", "3138t    ", false},  // the first survey has no code
  };
  for (const auto& c : minor_planets) check_label(c, unpack_minor_planet_designation(c.packed));
  const LabelCase comets[] = {
      {"0109P       ", "109P", "109P ", "109P     ", true},
      {"0002P       ", "2P", "  2P ", "  2P     ", true},
      {"0073P      b", "73P-B", " 73Pb", " 73Pb    ", false},
      {"0073P     bu", "73P-BU", " 73bu", " 73bu    ", false},  // two letters: no orbit type
      {"0141P     bu", "141P-BU", "141bu", "141bu    ", false},
      {"0001I       ", "1I", "  1I ", "  1I     ", true},
      {"    CJ89X010", "C/1989 X1", "89X1 ", "1989 X1  ", false},
      {"    CK23A030", "C/2023 A3", "C23A3", "C23A3    ", false},
      {"    CJ97J100", "C/1997 J10", "C97J+", "C97J+    ", false},  // order number 10
      {"    PJ93F02b", "P/1993 F2-B", "P93F2", "P93F2    ", false},
      {"    AK17U010", "A/2017 U1", "A17U1", "A17U1    ", false},
      {"    PK19L02D", "P/2019 LD2", "P19LD", "P19LD    ", false},  // minor-planet style
  };
  for (const auto& c : comets) check_label(c, unpack_comet_designation(c.packed));
}

// A numbered comet's fragment in columns 6-12 of CometEls: one lower-case
// letter in column 12, two in columns 11-12 (73P-BU and 73P-BV of the 2022
// elements); anything else there is no packed form.  Each fragment read
// packs back to the same columns and names the named layout's line.
TEST(Designation, NumberedCometFragmentsOfOneOrTwoLetters) {
  const struct {
    const char* packed;    // columns 1-12
    const char* readable;  // nullptr: refused
  } cases[] = {
      {"0073P       ", "73P"},    {"0073P      b", "73P-B"},
      {"0073P     bu", "73P-BU"}, {"0073P     bv", "73P-BV"},
      {"0051P      a", "51P-A"},  {"0332P     zz", "332P-ZZ"},
      {"0073P     b1", nullptr},  // a digit after the letter
      {"0073P     1b", nullptr},  // a digit before it
      {"0073P      B", nullptr},  // upper case
      {"0073P     Bu", nullptr},  {"0073P     bU", nullptr},
      {"0073P    bua", nullptr},  // three letters
      {"0073P     b ", nullptr},  // not in the last column
      {"0073P b     ", nullptr},  {"0073P    b u", nullptr},
      {"0073PJ94P01b", nullptr},  // a provisional designation beside the number
      {"    PJ94P0bu", nullptr},  // a provisional designation holds one letter
  };
  for (const auto& c : cases) {
    const auto d = unpack_comet_designation(c.packed);
    if (c.readable == nullptr) {
      EXPECT_FALSE(d) << '"' << c.packed << '"';
      continue;
    }
    ASSERT_TRUE(d) << c.packed;
    EXPECT_EQ(readable_designation(*d), c.readable) << c.packed;
    const auto read = mpeph::catalogue::read_designation(c.readable);
    ASSERT_TRUE(read) << c.readable;
    EXPECT_EQ(mpeph::catalogue::packed_comet_designation(*read), c.packed) << c.readable;
    std::string name = c.readable;
    name.resize(9, ' ');
    EXPECT_EQ(mpeph::catalogue::els_name(*d).name, name) << c.packed;
    EXPECT_FALSE(mpeph::catalogue::els_name(*d).shortened) << c.packed;
  }
}

TEST(Designation, NamedLayoutNamesFitNineColumns) {
  const auto fragment = unpack_comet_designation("    PJ93F02b");
  ASSERT_TRUE(fragment);
  EXPECT_EQ(mpeph::catalogue::els_name(*fragment).name, "P/1993F2-");
  EXPECT_TRUE(mpeph::catalogue::els_name(*fragment).shortened);
  const auto cycle = unpack_minor_planet_designation("J98SA8A");
  ASSERT_TRUE(cycle);
  EXPECT_EQ(mpeph::catalogue::els_name(*cycle).name, "1998SA108");  // blanks dropped to fit
  EXPECT_FALSE(mpeph::catalogue::els_name(*cycle).shortened);
}

TEST(Designation, TextOfNoPackedFormIsRefused) {
  for (const char* text : {"       ", "J89a01B", "J89I01B", "X1S2040", "0156A  ", "00000  ",
                           "_QC00?0", "_1C0000", "_QI0000", "~00-0  "}) {
    EXPECT_FALSE(unpack_minor_planet_designation(text)) << text;
  }
  for (const char* text : {"0109Q       ", "    C       ", "    CJ89X01?"}) {
    EXPECT_FALSE(unpack_comet_designation(text)) << text;
  }
}

}  // namespace
