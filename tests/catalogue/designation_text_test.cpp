// Designations as written, read and packed again: every packed form of the
// MPC comes back from its readable designation, and text of no designation
// is refused.
#include "catalogue/designation_text.h"

#include <gtest/gtest.h>

namespace {

using mpeph::catalogue::is_comet_designation;
using mpeph::catalogue::packed_comet_designation;
using mpeph::catalogue::packed_minor_planet_designation;
using mpeph::catalogue::read_designation;
using mpeph::catalogue::readable_designation;
using mpeph::catalogue::unpack_comet_designation;
using mpeph::catalogue::unpack_minor_planet_designation;

// The packed forms of the MPC's documentation, of every kind and at the
// ends of each kind's range.
TEST(DesignationText, ReadableDesignationsPackBackToTheirPackedForm) {
  // Entries are seven columns wide, blanks included, since the packed result is compared exactly.
  // Several sit at a boundary: z9999 is 619999, and ~0000 follows it as 620000.
  const char* minor_planets[] = {
      "00001  ", "01566  ", "99999  ", "A0000  ", "A0345  ", "o8792  ", "z9999  ",
      "~0000  ", "~000a  ", "~AZaz  ", "~zzzz  ", "J89A01B", "J95X00A", "J76T10A",
      "J89A61B", "K23A12B", "K24A00P", "I99Y00Y", "J24A00A", "K25Hz9Z", "_QC0000",
      "_QC0aEM", "_QCzzzz", "_AH9fZ7", "PLS2040", "T1S3138", "T2S1010", "T3S3141",
  };
  // Each form goes through unpacking, writing, reading and packing. This proves that the steps
  // agree with each other; a readable text that is wrong but read back the same way would still
  // pass. ASSERT_TRUE leaves the test before an empty optional is dereferenced.
  for (const char* packed : minor_planets) {
    const auto d = unpack_minor_planet_designation(packed);
    ASSERT_TRUE(d) << packed;
    const auto read = read_designation(readable_designation(*d));
    ASSERT_TRUE(read) << readable_designation(*d);
    EXPECT_FALSE(is_comet_designation(*read)) << packed;
    EXPECT_EQ(packed_minor_planet_designation(*read), packed) << readable_designation(*d);
  }
  // Comets take twelve columns: a number and its orbit type in 1-5, or four blanks before a
  // provisional designation. In CK25Az90 the order number z9 is 61 * 10 + 9 = 619, the highest
  // that is read.
  const char* comets[] = {
      "0109P       ", "0002P       ", "0073P      b", "0073P     bu", "0001I       ",
      "9999D       ", "    CJ89X010", "    CK23A030", "    CJ97J100", "    PJ93F02b",
      "    AK17U010", "    PK19L02D", "    CK25Az90", "    XI99Y010",
  };
  for (const char* packed : comets) {
    const auto d = unpack_comet_designation(packed);
    ASSERT_TRUE(d) << packed;
    const auto read = read_designation(readable_designation(*d));
    ASSERT_TRUE(read) << readable_designation(*d);
    // The kind has to be recovered from the text alone, as read_designation is not told which
    // unpacker supplied it.
    EXPECT_TRUE(is_comet_designation(*read)) << packed;
    EXPECT_EQ(packed_comet_designation(*read), packed) << readable_designation(*d);
  }
}

// The forms the catalogues' name columns write, with a name after the
// designation.
TEST(DesignationText, NamesAfterTheDesignationAreLeftOut) {
  const struct {
    const char* text;
    const char* packed;
  } cases[] = {
      {"(433) Eros", "00433  "},
      {"(433)", "00433  "},
      {"  (99942) Apophis  ", "99942  "},
      {"(100345)", "A0345  "},
      {"1P/Halley", "0001P       "},
      {"109P/Swift-Tuttle", "0109P       "},
      {"C/1995 O1 (Hale-Bopp)", "    CJ95O010"},
      {"1I/'Oumuamua", "0001I       "},
      {"73P-B/Schwassmann-Wachmann", "0073P      b"},
      {"73P-BU/Schwassmann-Wachmann", "0073P     bu"},
      {" 2004 MN4 ", "K04M04N"},
  };
  for (const auto& c : cases) {
    const auto d = read_designation(c.text);
    ASSERT_TRUE(d) << c.text;
    // The kind read from the text picks the packer, so a wrong kind shows up as a packed form of
    // the wrong layout.
    const std::string packed = is_comet_designation(*d) ? packed_comet_designation(*d)
                                                        : packed_minor_planet_designation(*d);
    EXPECT_EQ(packed, c.packed) << c.text;
  }
}

TEST(DesignationText, TextOfNoDesignationIsRefused) {
  // Many entries lie just past a limit. 15396335 packs as ~zzzz, so 15396336 has no form left.
  // 2026 CL591673 is the last of its half-month, and CZ of the same cycle comes after it. Cycle
  // 620 needs the underscore form, which 2009 and 2036 fall outside. Letter case counts here,
  // unlike in names_object: "73P-b" is refused.
  const char* texts[] = {
      "",
      " ",
      "Eros",
      "0",
      "(0)",
      "15396336",
      "(433",
      "(433)Eros",
      "(x) Eros",
      "1989 ab1",
      "1989 IA",
      "1989 AI",
      "1989 ZA",
      "1989 AB01",
      "1989 A",
      "0999 AB",
      "3600 AB",
      "2009 CA620",
      "2036 CA620",
      "2026 CZ591673",
      "1989AB1",
      "2040 P-X",
      "0 P-L",
      "10000 P-L",
      "0P",
      "10000P",
      "1Q",
      "73P-b",
      "73P-Bu",
      "73P-BCD",
      "73P-",
      "73P-B-C",
      "73P-B1",
      "C/1995",
      "C/1995 O",
      "C/1995 O0",
      "C/1995 O01",
      "C/1995 O620",
      "C/1995 O1-b",
      "C/1995 O1-BC",  // the provisional form holds a fragment of one letter
      "Q/1995 O1",
      "C/1995 O1 (Hale-Bopp",
      "123456789",
  };
  // The quotes make an empty or blank text visible in a failure message.
  for (const char* text : texts) EXPECT_FALSE(read_designation(text)) << '"' << text << '"';
}

}  // namespace
