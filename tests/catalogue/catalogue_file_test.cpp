// The lines of a published catalogue file: the header's end, blank lines,
// and the names by which a line's object is picked.
#include "catalogue/catalogue_file.h"

#include <gtest/gtest.h>

#include <string>

#include "support/sample_lines.h"

namespace {

using mpeph::catalogue::is_blank_line;
using mpeph::catalogue::is_header_end;
using mpeph::catalogue::names_object;
using mpeph::catalogue::written_designation;
using mpeph::testing::with_columns;

using mpeph::testing::kHaleBoppCometElsLine;
using mpeph::testing::kIcarusMpcorbLine;

// MPCORB.DAT lines as published, the readable designation in columns
// 167-194 (the fields between them left out here).
const std::string& kIcarusFields = kIcarusMpcorbLine;
const std::string kIcarus = with_columns(kIcarusFields, 167, "(1566) Icarus");
// The new name takes columns 1-7 and substr(7) keeps the rest from column 8, so the orbit is still
// that of Icarus and only the names differ. K04M04N reads as K for 20, year 04, letters M and N
// around cycle 04: 2004 MN4.
const std::string kUnnamed = with_columns("K04M04N" + kIcarusFields.substr(7), 167, "2004 MN4");
// Two blanks pad the packed number to seven columns. A counts as 10, so A0345 is 10 * 10000 + 345
// = 100345.
const std::string kNumberedUnnamed =
    with_columns("A0345  " + kIcarusFields.substr(7), 167, "(100345) 1990 AB1");
// CometEls lines: Swift-Tuttle as published, and Hale-Bopp.
const std::string kSwiftTuttle =
    "0109P         1992 12 19.8047  0.979463  0.962634  153.2308  139.5093  113.3770  20240629"
    "   4.0  6.0  109P/Swift-Tuttle";
const std::string& kHaleBopp = kHaleBoppCometElsLine;

TEST(CatalogueNames, EachFormTheCatalogueWritesPicksTheLine) {
  const struct {
    const std::string* line;
    const char* name;
  } cases[] = {
      {&kIcarus, "01566"},
      {&kIcarus, "1566"},
      {&kIcarus, "(1566)"},
      {&kIcarus, "Icarus"},
      {&kIcarus, "icarus"},
      {&kIcarus, "(1566) Icarus"},
      {&kIcarus, "  Icarus "},
      {&kUnnamed, "K04M04N"},
      {&kUnnamed, "2004 MN4"},
      {&kUnnamed, "2004 mn4"},
      {&kNumberedUnnamed, "100345"},
      {&kNumberedUnnamed, "A0345"},
      {&kNumberedUnnamed, "1990 AB1"},
      {&kSwiftTuttle, "0109P"},
      {&kSwiftTuttle, "109P"},
      {&kSwiftTuttle, "Swift-Tuttle"},
      {&kSwiftTuttle, "109P/Swift-Tuttle"},
      {&kHaleBopp, "CJ95O010"},
      {&kHaleBopp, "C/1995 O1"},
      {&kHaleBopp, "Hale-Bopp"},
      {&kHaleBopp, "C/1995 O1 (Hale-Bopp)"},
  };
  for (const auto& c : cases) EXPECT_TRUE(names_object(*c.line, c.name)) << c.name;
}

// A name has to match whole: "156" begins 1566 and "Hale" begins Hale-Bopp, yet neither picks the
// line. Empty and blank names must match nothing, or they would pick any line at all.
TEST(CatalogueNames, OtherNamesAndPartsOfNamesDoNot) {
  const struct {
    const std::string* line;
    const char* name;
  } cases[] = {
      {&kIcarus, "1567"},       {&kIcarus, "156"},       {&kIcarus, "Icar"},
      {&kIcarus, ""},           {&kIcarus, "   "},       {&kIcarus, "(1566"},
      {&kUnnamed, "2004"},      {&kUnnamed, "2004 MN"},  {&kSwiftTuttle, "109"},
      {&kHaleBopp, "Hale"},     {&kHaleBopp, "1995 O1"}, {&kHaleBopp, "C/1995"},
      {&kSwiftTuttle, "Ceres"},
  };
  for (const auto& c : cases) EXPECT_FALSE(names_object(*c.line, c.name)) << c.name;
}

// Lines cut after the semimajor axis carry no readable designation: the
// designation is unpacked from the packed columns.
TEST(CatalogueNames, ALineWithoutTheReadableColumnsIsNamedByItsUnpackedDesignation) {
  EXPECT_TRUE(names_object(kIcarusFields, "1566"));
  EXPECT_TRUE(names_object(kIcarusFields, "01566"));
  // The name stands only in the readable columns, which this line lacks.
  EXPECT_FALSE(names_object(kIcarusFields, "Icarus"));
  // J89A01B gives J for 19, year 89, letters A and B, cycle 01.
  const std::string provisional = "J89A01B" + kIcarusFields.substr(7);
  EXPECT_TRUE(names_object(provisional, "1989 AB1"));
  // Fragments of one and two letters are told apart.
  const std::string fragment = "0073P     bu" + kSwiftTuttle.substr(12, 88);
  // The 88 characters taken from Swift-Tuttle are columns 13-100, which end after the second
  // magnitude value. The name from column 103 on is left out, so only the packed columns can
  // answer.
  EXPECT_TRUE(names_object(fragment, "73P-BU"));
  EXPECT_TRUE(names_object(fragment, "73p-bu"));
  // Neither the bare comet nor a one-letter fragment may pick the line of fragment BU, nor may BU
  // pick that of B.
  EXPECT_FALSE(names_object(fragment, "73P"));
  EXPECT_FALSE(names_object(fragment, "73P-B"));
  EXPECT_FALSE(names_object("0073P      b" + kSwiftTuttle.substr(12, 88), "73P-BU"));
  // The packed number comes back with its leading zero, although names_object takes it with or
  // without.
  EXPECT_EQ(written_designation(kIcarusFields), "01566");
  EXPECT_EQ(written_designation(kIcarus), "(1566) Icarus");
  EXPECT_EQ(written_designation(kHaleBopp), "C/1995 O1 (Hale-Bopp)");
}

TEST(CatalogueLines, TheHeadersEndAndBlankLines) {
  // Ten dashes are the fewest accepted. Blanks and a carriage return may follow them, but nothing
  // may stand before them.
  EXPECT_TRUE(is_header_end(std::string(10, '-')));
  EXPECT_TRUE(is_header_end(std::string(160, '-') + "  \r"));
  EXPECT_FALSE(is_header_end(std::string(9, '-')));
  EXPECT_FALSE(is_header_end(" " + std::string(20, '-')));
  EXPECT_FALSE(is_header_end(std::string(20, '-') + "x"));
  EXPECT_FALSE(is_header_end(""));
  EXPECT_TRUE(is_blank_line(""));
  EXPECT_TRUE(is_blank_line(" \t \r"));
  EXPECT_FALSE(is_blank_line(kIcarus));
  EXPECT_FALSE(is_blank_line("  x"));
}

}  // namespace
