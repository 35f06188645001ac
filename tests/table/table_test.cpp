/*
 * Checks how an EphemerisRow becomes a printed line of 75 columns. The worked example follows one
 * row through the stages: edit_row writes the values into a wide record, pick_cells gathers the
 * wanted columns, rework_cells changes signs, zeros and blanks, and make_print_record gives the
 * finished line. The other tests change single values of that row and look at the columns
 * concerned, or print it in the short form. The last test compares the columns and decimals that
 * printed_columns and printed_decimals report with the line itself.
 */
#include "table/table.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "table/row_layout.h"
#include "table/table_steps.h"

namespace mpeph::table {
namespace {

// A first row worked through by hand: its values, each record on the way
// and the printed line (kWorked... below).
EphemerisRow worked_example_row() {
  // The values have more digits than the table shows, so that rounding is tested too: delta 1.2346
  // prints as 1.235 and V 12.87 as 12.9. Degrees and minutes of declination both carry the minus
  // sign; the printed line shows it once.
  EphemerisRow row;
  row.year = 1989;
  row.month = 10;
  row.day = 1.0;
  row.ra_hours = 5.0;
  row.ra_minutes = 34.56;
  row.dec_degrees = -12.0;
  row.dec_minutes = -3.402;
  row.delta = 1.2346;
  row.r = 2.1037;
  row.elongation = 123.44;
  row.phase_angle = 17.23;
  row.magnitude = 12.87;
  row.ra_precision = RaPrecision::hundredths;
  return row;
}

// Takes every character between begin and end, blanks included, so comparisons cover the full
// width of a record and need no terminator.
template <typename Chars>
std::string text(const Chars& chars) {
  return std::string(chars.begin(), chars.end());
}

// Columns are counted from 1 and both ends are included: 26 to 33 gives the 8 characters from
// index 25.
std::string columns(const std::string& line, std::size_t first, std::size_t last) {
  return line.substr(first - 1, last - first + 1);
}

// The record is cleared first, so a column that make_print_record did not write would differ from
// the expected blank.
std::string print_row(const EphemerisRow& row, RowForm form = RowForm::full) {
  PrintRecord out{};
  make_print_record(row, form, out);
  return text(out);
}

// The record as edit_row leaves it: 79 characters, wider than the printed line, with a point after
// the whole hours and degrees and the minus still in front of the minutes.
const std::string kWorkedEdit =
    "1989 10  1.00     5. 34.56   -12. -3.4   1.235   2.104    123.4    17.2    12.9";
// The 56 characters picked from the edit record, cell against cell, hence the 2.104123.4 where r
// meets the elongation.
const std::string kWorkedCellsBefore = "1989 10  1.00 5.34.56-12. -3.4 1.235 2.104123.4 17.212.9";
// After the rework the day 1.00 is 01 and three blanks, the hours have a leading zero, and the
// minutes -3.4 have become 03.4. The points after hours and degrees are still there; they are gone
// in the printed line.
const std::string kWorkedCellsAfter = "1989 10 01   05.34.56-12. 03.4 1.235 2.104123.4 17.212.9";
// Must stay above kWorkedShort, which is cut from it: strings at namespace scope that are built at
// run time are initialised in the order of their definitions within a file.
const std::string kWorkedPrinted =
    "1989 10 01    05 34.56   -12 03.4    1.235    2.104   123.4    17.2    12.9";
// The same row as a short row: date, right ascension and declination only.
const std::string kWorkedShort = kWorkedPrinted.substr(0, 36) + std::string(39, ' ');

TEST(TableHeader, EveryWordStandsInItsColumnAndTheLineIs75Wide) {
  ASSERT_EQ(kHeaderLine.size(), kPrintColumns);
  const std::string header(kHeaderLine);
  struct Word {
    std::size_t first;
    const char* word;
  };
  const Word words[] = {{1, "Date"},   {9, "ET"}, {15, "R. A."},  {21, "(1950)"}, {28, "Decl."},
                        {38, "Delta"}, {49, "r"}, {55, "Elong."}, {63, "Phase"},  {73, "V"}};
  std::string blanked = header;
  for (const Word& w : words) {
    const std::string word(w.word);
    EXPECT_EQ(header.substr(w.first - 1, word.size()), word) << "word " << word;
    // Each word is replaced by as many blanks as it has letters, so the positions of the later
    // words do not move.
    blanked.replace(w.first - 1, word.size(), std::string(word.size(), ' '));
  }
  // Apart from the words (and the blank inside "R. A."), only blanks.
  EXPECT_EQ(blanked, std::string(kPrintColumns, ' '));
}

TEST(TableWorkedExample, EditRecordHoldsEachValueInItsColumns) {
  EditRecord record{};
  edit_row(worked_example_row(), record);
  EXPECT_EQ(text(record), kWorkedEdit);
}

TEST(TableWorkedExample, CellsArePickedFromTheRightColumnsAndReworked) {
  EditRecord record{};
  edit_row(worked_example_row(), record);
  RowCells cells = pick_cells(record);
  EXPECT_EQ(text(cells.cell), kWorkedCellsBefore);
  // The rework takes the row and the form as well as the cells, so both calls must be given the
  // same row for the cells to fit it.
  rework_cells(worked_example_row(), RowForm::full, cells);
  EXPECT_EQ(text(cells.cell), kWorkedCellsAfter);
}

TEST(TableWorkedExample, PrintedRowMatchesByteForByte) {
  PrintRecord out{};
  make_print_record(worked_example_row(), RowForm::full, out);
  EXPECT_EQ(text(out), kWorkedPrinted);
}

// One printed field of a row that differs from the worked example.
struct FieldCase {
  const char* what;
  // A plain function pointer is enough because the lambdas below capture nothing; each one changes
  // a fresh copy of the worked example.
  void (*change)(EphemerisRow&);
  std::size_t first;
  std::size_t last;
  const char* expected;
};

// Expected texts have the full width of their columns, blanks included. A value too wide for its
// field keeps its last digits and gets a star in the first column: delta 123.456 needs seven
// characters, has six, and prints as *3.456; V -12.5 needs five, has four, and prints as *2.5. V
// of 99.9 just fits and gets no star.
const FieldCase kFieldCases[] = {
    // Date, columns 1-13.
    {"date at 0h has no point",
     [](EphemerisRow& r) {
       r.year = 1990;
       r.month = 3;
       r.day = 10.0;
     },
     1, 13, "1990 03 10   "},
    {"date at 12h shows two decimals",
     [](EphemerisRow& r) {
       r.year = 1990;
       r.month = 3;
       r.day = 10.5;
     },
     1, 13, "1990 03 10.50"},
    {"day just below a whole day prints as that day",
     [](EphemerisRow& r) {
       // jd_to_calendar returns this day for 2447960.5, which is March 10 at 0h. Rounded to two
       // decimals it is 10.00, so it has to print as the whole day 10, not as 9 with a fraction.
       r.year = 1990;
       r.month = 3;
       r.day = 9.999999999956344;
     },
     1, 13, "1990 03 10   "},
    {"day moved into the next month prints as its first",
     [](EphemerisRow& r) {
       // The month is already the next one while the day is still below 1; 0.996 rounds to 1.00
       // and prints as 01, where cutting it off would give day 00.
       r.month = 11;
       r.day = 0.996;
     },
     1, 13, "1989 11 01   "},
    {"two-digit month and day keep their digits",
     [](EphemerisRow& r) {
       r.month = 12;
       r.day = 25.25;
     },
     1, 13, "1989 12 25.25"},
    // Right ascension, columns 15-22.
    {"single-digit minutes get a leading zero", [](EphemerisRow& r) { r.ra_minutes = 7.25; }, 15,
     22, "05 07.25"},
    {"zero hours and minutes print as zeros",
     [](EphemerisRow& r) {
       r.ra_hours = 0.0;
       r.ra_minutes = 0.0;
     },
     15, 22, "00 00.00"},
    {"minutes below one keep their units zero", [](EphemerisRow& r) { r.ra_minutes = 0.5; }, 15, 22,
     "05 00.50"},
    {"precision 1 blanks the hundredths",
     [](EphemerisRow& r) {
       // The blanked digit keeps its column: 34.61 becomes 34.6 and one blank, so the fields to
       // the right stay in place.
       r.ra_minutes = 34.61;
       r.ra_precision = RaPrecision::tenths;
     },
     15, 22, "05 34.6 "},
    {"precision 2 blanks point and decimals",
     [](EphemerisRow& r) {
       r.ra_minutes = 35.06;
       r.ra_precision = RaPrecision::whole_minutes;
     },
     15, 22, "05 35   "},
    // Declination, columns 26-33.
    {"positive declination gets a plus",
     [](EphemerisRow& r) {
       r.dec_degrees = 0.0;
       r.dec_minutes = 30.0;
     },
     26, 33, "+00 30.0"},
    {"minus zero degrees show the minus of the minutes",
     [](EphemerisRow& r) {
       // Zero degrees cannot show the sign by their value. A lost minus would turn -0.5 degrees
       // into +0.5, a whole degree off.
       r.dec_degrees = -0.0;
       r.dec_minutes = -30.0;
     },
     26, 33, "-00 30.0"},
    {"single-digit negative degrees move the minus to the sign place",
     [](EphemerisRow& r) {
       r.dec_degrees = -5.0;
       r.dec_minutes = -3.4;
     },
     26, 33, "-05 03.4"},
    {"carried degree with minus zero minutes",
     [](EphemerisRow& r) {
       // Here the degrees have the sign and the minutes are a minus zero, which must print as 00.0
       // without a second minus.
       r.dec_degrees = -1.0;
       r.dec_minutes = -0.0;
     },
     26, 33, "-01 00.0"},
    {"minus of minutes below one is caught in the units",
     [](EphemerisRow& r) {
       r.dec_degrees = -0.0;
       r.dec_minutes = -0.4;
     },
     26, 33, "-00 00.4"},
    {"two-digit negative minutes", [](EphemerisRow& r) { r.dec_minutes = -13.5; }, 26, 33,
     "-12 13.5"},
    {"two-digit positive degrees",
     [](EphemerisRow& r) {
       r.dec_degrees = 45.0;
       r.dec_minutes = 7.5;
     },
     26, 33, "+45 07.5"},
    {"minus survives the precision blanking",
     [](EphemerisRow& r) {
       // Blanking the right ascension's decimals must leave the declination alone, including a
       // sign that comes from the minutes.
       r.dec_degrees = -0.0;
       r.dec_minutes = -20.0;
       r.ra_precision = RaPrecision::whole_minutes;
     },
     26, 33, "-00 20.0"},
    // Delta, columns 37-42; r, columns 46-51.
    {"delta below 1 gets its units zero", [](EphemerisRow& r) { r.delta = 0.5; }, 37, 42, " 0.500"},
    {"two-digit delta", [](EphemerisRow& r) { r.delta = 12.3456; }, 37, 42, "12.346"},
    {"delta of 100 is marked", [](EphemerisRow& r) { r.delta = 100.0; }, 37, 42, "*0.000"},
    {"delta above 100 is marked", [](EphemerisRow& r) { r.delta = 123.456; }, 37, 42, "*3.456"},
    {"r below 1 gets its units zero", [](EphemerisRow& r) { r.r = 0.05; }, 46, 51, " 0.050"},
    {"r of 100 or more is marked", [](EphemerisRow& r) { r.r = 123.4; }, 46, 51, "*3.400"},
    // Elongation, columns 55-59; phase angle, columns 63-67.
    {"small elongation keeps its units digit", [](EphemerisRow& r) { r.elongation = 0.04; }, 55, 59,
     "  0.0"},
    {"elongation that rounds to 180", [](EphemerisRow& r) { r.elongation = 179.96; }, 55, 59,
     "180.0"},
    {"small phase angle keeps its units digit", [](EphemerisRow& r) { r.phase_angle = 0.3; }, 63,
     67, "  0.3"},
    // V, columns 72-75.
    {"V between -9.9 and -1.0 keeps its minus", [](EphemerisRow& r) { r.magnitude = -9.9; }, 72, 75,
     "-9.9"},
    {"V of -1.0", [](EphemerisRow& r) { r.magnitude = -1.0; }, 72, 75, "-1.0"},
    {"V of -0.3 has no units digit", [](EphemerisRow& r) { r.magnitude = -0.3; }, 72, 75, " -.3"},
    {"V of 0.3 has no units digit", [](EphemerisRow& r) { r.magnitude = 0.3; }, 72, 75, "  .3"},
    {"V of 99.9 is not marked", [](EphemerisRow& r) { r.magnitude = 99.9; }, 72, 75, "99.9"},
    {"V of -10.0 is marked", [](EphemerisRow& r) { r.magnitude = -10.0; }, 72, 75, "*0.0"},
    {"V below -10 is marked", [](EphemerisRow& r) { r.magnitude = -12.5; }, 72, 75, "*2.5"},
    {"V of 100.0 is marked", [](EphemerisRow& r) { r.magnitude = 100.0; }, 72, 75, "*0.0"},
};

TEST(TableFieldForms, EachFieldPrintsInItsReworkedForm) {
  for (const FieldCase& c : kFieldCases) {
    EphemerisRow row = worked_example_row();
    c.change(row);
    const std::string line = print_row(row);
    // Checked before cutting, since substr throws when it is asked to start beyond the end of the
    // line.
    ASSERT_EQ(line.size(), kPrintColumns) << c.what;
    EXPECT_EQ(columns(line, c.first, c.last), c.expected) << c.what;
  }
}

TEST(TableFieldForms, ColumnsBetweenFieldsStayBlank) {
  EphemerisRow row = worked_example_row();
  // Three values too wide for their fields. Written out in full they would start one column early,
  // in 36, 45 and 71, which are gaps checked below.
  row.delta = 123.456;
  row.r = 150.0;
  row.magnitude = -12.5;
  const std::string line = print_row(row);
  struct Gap {
    std::size_t first;
    std::size_t last;
  };
  for (const Gap g : {Gap{14, 14}, Gap{17, 17}, Gap{23, 25}, Gap{29, 29}, Gap{34, 36}, Gap{43, 45},
                      Gap{52, 54}, Gap{60, 62}, Gap{68, 71}}) {
    const std::string gap = columns(line, g.first, g.last);
    EXPECT_EQ(gap, std::string(gap.size(), ' ')) << "columns " << g.first << "-" << g.last;
  }
}

TEST(TableShortRows, PlaceOnlyRowBlanksColumns37On) {
  EXPECT_EQ(print_row(worked_example_row(), RowForm::place_only), kWorkedShort);
}

TEST(TableShortRows, RowsAlternateFromAFullFirstRow) {
  for (std::size_t row_number = 1; row_number <= 6; ++row_number) {
    // Row numbers count from 1, so odd rows are full and even rows give the place only.
    const bool full = row_number % 2 == 1;
    EXPECT_EQ(print_row(worked_example_row(), row_form(row_number)),
              full ? kWorkedPrinted : kWorkedShort)
        << "row " << row_number;
  }
}

TEST(TableShortRows, OverflowMarksStillShowOnShortRows) {
  EphemerisRow row = worked_example_row();
  row.delta = 150.0;
  row.r = 250.0;
  row.magnitude = 120.0;
  const std::string line = print_row(row, RowForm::place_only);
  std::string expected = kWorkedShort;
  // The stars stand in the first columns of delta, r and V, the same places as on a full row; the
  // digits after them are blanked.
  expected[37 - 1] = '*';
  expected[46 - 1] = '*';
  expected[72 - 1] = '*';
  EXPECT_EQ(line, expected);
}

// The fields of the printed row stand where the README's column table puts
// them (the date's and right ascension's parts within 1-13 and 15-22), with
// the decimals they are edited with, and hold the printed text there.
TEST(RowLayout, FieldsStandInTheColumnsOfTheTable) {
  struct Case {
    RowField field;
    std::size_t first;
    std::size_t last;
    int decimals;
    const char* text;  // of the worked example
  };
  // A fraction listed as its own field begins at the decimal point, so .56 has 2 decimals but
  // takes three columns, 20 to 22. Delta and the fields after it are single fields with the point
  // inside.
  const Case cases[] = {
      {RowField::year, 1, 4, 0, "1989"},
      {RowField::month, 6, 7, 0, "10"},
      {RowField::day, 9, 10, 0, "01"},
      {RowField::day_fraction, 11, 13, 2, "   "},
      {RowField::ra_hours, 15, 16, 0, "05"},
      {RowField::ra_minutes, 18, 19, 0, "34"},
      {RowField::ra_minutes_fraction, 20, 22, 2, ".56"},
      {RowField::dec_sign, 26, 26, 0, "-"},
      {RowField::dec_degrees, 27, 28, 0, "12"},
      {RowField::dec_minutes, 30, 33, 1, "03.4"},
      {RowField::delta, 37, 42, 3, " 1.235"},
      {RowField::r, 46, 51, 3, " 2.104"},
      {RowField::elongation, 55, 59, 1, "123.4"},
      {RowField::phase_angle, 63, 67, 1, " 17.2"},
      {RowField::magnitude, 72, 75, 1, "12.9"},
  };
  PrintRecord out{};
  make_print_record(worked_example_row(), RowForm::full, out);
  const std::string line = text(out);
  for (const Case& c : cases) {
    const ColumnSpan span = printed_columns(c.field);
    EXPECT_EQ(span.first, c.first) << c.text;
    EXPECT_EQ(span.last, c.last) << c.text;
    EXPECT_EQ(printed_decimals(c.field), c.decimals) << c.text;
    // Cuts the line by the reported span, not by the expected columns, so that span and printed
    // text are shown to agree.
    EXPECT_EQ(columns(line, span.first, span.last), c.text);
  }
}

}  // namespace
}  // namespace mpeph::table
