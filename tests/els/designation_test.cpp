// Designations: the ELS.IN packed field written must decode, by mpeph's own
// decoder, to the object's name; what the field cannot hold gets a name.
#include "designation.h"

#include <gtest/gtest.h>

#include "elements/packed_name.h"

namespace {

using mpeph::els::els_name;
using mpeph::els::els_packed_field;
using mpeph::els::unpack_comet_designation;
using mpeph::els::unpack_minor_planet_designation;

struct PackedCase {
  const char* mpc;      // MPC packed designation, columns 1-7
  const char* field;    // ELS.IN packed field expected
  const char* heading;  // the name mpeph shows for that field
};

// The heading names follow the published rules of the packed field: numbers
// as five digits, provisional designations as 19yy, two letters and the
// cycle count, survey numbers with P-L, T-2, T-3.
TEST(Designation, PackedFieldDecodesToTheObjectsName) {
  const PackedCase cases[] = {
      {"01566  ", "01566", "01566    "}, {"99999  ", "99999", "99999    "},
      {"J89A01B", "89AB1", "1989 AB1 "}, {"J95X00A", "95XA ", "1995 XA  "},
      {"J25A00B", "25AB ", "1925 AB  "},  // first year of the packed range
      {"J76T10A", "76TAA", "1976 TA10"},  // cycle 10: letter A
      {"J89A36B", "89ABa", "1989 AB36"},  // cycle 36: first lower-case letter
      {"J89A61B", "89ABz", "1989 AB61"},  // cycle 61: the last one the field holds
      {"J89A25P", "89APP", "1989 AP25"},  // cycle letter P must not read as a survey
      {"PLS2040", "2040P", "2040 P-L "}, {"T2S1010", "1010S", "1010 T-2 "},
      {"T3S3141", "3141T", "3141 T-3 "},
  };
  for (const auto& c : cases) {
    const auto d = unpack_minor_planet_designation(c.mpc);
    ASSERT_TRUE(d) << c.mpc;
    const auto field = els_packed_field(*d);
    ASSERT_TRUE(field) << c.mpc;
    EXPECT_EQ(*field, c.field) << c.mpc;
    EXPECT_EQ(mpeph::elements::decode_packed_field(*field), c.heading) << c.mpc;
  }
}

struct NamedCase {
  const char* mpc;
  const char* name;  // nine characters of the named layout
};

// Designations the packed field cannot hold go to the named layout.
TEST(Designation, UnpackableDesignationsGetTheNamedLayout) {
  const NamedCase cases[] = {
      {"A0345  ", "100345   "},  // number above 99999
      {"~0000  ", "620000   "},  // the extended number form
      {"K23A12B", "2023 AB12"},  // this century
      {"J24A00A", "1924 AA  "},  // before 1925: the field would decode as A924
      {"J89A62B", "1989 AB62"},  // cycle above 61
      {"J98SA8A", "1998SA108"},  // cycle 108: blanks dropped to fit nine columns
      {"T1S3138", "3138 T-1 "},  // the first Trojan survey has no code letter
  };
  for (const auto& c : cases) {
    const auto d = unpack_minor_planet_designation(c.mpc);
    ASSERT_TRUE(d) << c.mpc;
    EXPECT_FALSE(els_packed_field(*d)) << c.mpc;
    EXPECT_EQ(els_name(*d).name, c.name) << c.mpc;
    EXPECT_FALSE(els_name(*d).shortened) << c.mpc;
  }
}

TEST(Designation, CometsPackOnlyWithOneDigitOrderNumbersOf1925To1999) {
  const auto austin = unpack_comet_designation("    CJ89X010");
  ASSERT_TRUE(austin);
  ASSERT_TRUE(els_packed_field(*austin));
  EXPECT_EQ(mpeph::elements::decode_packed_field(*els_packed_field(*austin)), "1989 X1  ");
  EXPECT_EQ(els_name(*austin).name, "C/1989 X1");

  const NamedCase named[] = {
      {"0109P       ", "109P     "},  // numbered periodic comets
      {"    CK23A030", "C/2023 A3"},
      {"    CJ97J100", "C/1997J10"},  // order number 10
  };
  for (const auto& c : named) {
    const auto d = unpack_comet_designation(c.mpc);
    ASSERT_TRUE(d) << c.mpc;
    EXPECT_FALSE(els_packed_field(*d)) << c.mpc;
    EXPECT_EQ(els_name(*d).name, c.name) << c.mpc;
  }
  const auto fragment = unpack_comet_designation("    PJ93F02b");
  ASSERT_TRUE(fragment);
  EXPECT_FALSE(els_packed_field(*fragment));
  EXPECT_TRUE(els_name(*fragment).shortened);
}

TEST(Designation, TextOfNoPackedFormIsRefused) {
  for (const char* text : {"       ", "J89a01B", "J89I01B", "X1S2040", "0156A  ", "00000  "}) {
    EXPECT_FALSE(unpack_minor_planet_designation(text)) << text;
  }
  for (const char* text : {"0109Q       ", "    C       ", "    CJ89X01?"}) {
    EXPECT_FALSE(unpack_comet_designation(text)) << text;
  }
}

}  // namespace
