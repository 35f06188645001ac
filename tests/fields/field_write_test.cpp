// Writing fields: the F editor's digits and forms, I and A fields, and the
// records of sinks and internal variables.
#include "fields/field_write.h"

#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <cfenv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <random>
#include <span>
#include <string>
#include <vector>

#include "fields/format.h"
#include "tests/fields/field_text.h"

namespace mpeph::fields {
namespace {

using testing::blanks;

// Steps go towards 0.0, so a negative x also shrinks in magnitude and an x of zero stays where it
// is. The loop does not run for a count of zero or less, so a caller with a signed count must
// negate it first, as the integer route test does.
double below(double x, int steps) {
  for (int i = 0; i < steps; ++i) x = std::nextafter(x, 0.0);
  return x;
}
// Steps go towards plus infinity: a positive x grows in magnitude, while a negative one would come
// nearer to zero.
double above(double x, int steps) {
  for (int i = 0; i < steps; ++i) x = std::nextafter(x, std::numeric_limits<double>::infinity());
  return x;
}

// edit_real appends to its string, so the field is written behind a marker "<". That shows both
// that earlier text survives and that exactly `width` characters were added; the marker is cut off
// before the text is returned. The checks are EXPECT, since the fatal ASSERT forms cannot be used
// in a function that returns a value.
std::string real_text(double x, int width, int decimals) {
  std::string out = "<";
  edit_real(out, x, width, decimals);
  EXPECT_EQ(out.size(), static_cast<std::size_t>(width) + 1) << "field width";
  EXPECT_EQ(out[0], '<') << "the text before the field is kept";
  return out.substr(1);
}

// One row of a table for expect_real_cases. The expected text must be exactly `width` characters
// long once its visible blanks are replaced, because the comparison covers the whole field.
struct RealWriteCase {
  const char* what;
  double value;
  int width;
  int decimals;
  const char* shown;  // ␣ is a blank
};

// The trace adds the case name and its descriptor, such as F6.2, to a failure reported here or
// inside real_text; without it a failing row could not be told from its neighbours.
void expect_real_cases(const std::vector<RealWriteCase>& cases) {
  for (const RealWriteCase& c : cases) {
    SCOPED_TRACE(std::string(c.what) + " under F" + std::to_string(c.width) + "." +
                 std::to_string(c.decimals));
    EXPECT_EQ(real_text(c.value, c.width, c.decimals), blanks(c.shown));
  }
}

TEST(WriteReal, RoundingSignsAndFormsOfTheField) {
  expect_real_cases({
      {"0.005 (just above the tie)", 0.005, 6, 2, "␣␣␣.01"},
      {"0.0049", 0.0049, 6, 2, "␣␣␣.00"},
      {"-0.004: no sign when it rounds to zero", -0.004, 6, 2, "␣␣␣.00"},
      {"99.996: carry into a new digit", 99.996, 6, 2, "100.00"},
      {"999.996: too wide", 999.996, 6, 2, "******"},
      {"0.5: no zero before the point", 0.5, 6, 2, "␣␣␣.50"},
      {"-0.5", -0.5, 6, 2, "␣␣-.50"},
      {"zero", 0.0, 6, 2, "␣␣␣.00"},
      {"negative zero", -0.0, 6, 2, "␣␣␣.00"},
      {"-12.5", -12.5, 5, 1, "-12.5"},
      {"-12.55", -12.55, 5, 1, "-12.6"},
      {"-123.4", -123.4, 5, 1, "*****"},
      {"-999.95: carry through the nines", -999.95, 8, 1, "␣-1000.0"},
      {"-9.95 lies below its tie and keeps 9.9", -9.95, 4, 1, "-9.9"},
      {"-9.96 carries to a text one too wide", -9.96, 4, 1, "****"},
      {"-9.96", -9.96, 5, 1, "-10.0"},
      {"12.345 with no decimals ends in the point", 12.345, 7, 0, "␣␣␣␣12."},
      {"zero with no decimals", 0.0, 7, 0, "␣␣␣␣␣0."},
      {"1234.5", 1234.5, 7, 0, "␣␣1235."},
      {"0.4", 0.4, 7, 0, "␣␣␣␣␣0."},
      {"-0.4", -0.4, 7, 0, "␣␣␣␣␣0."},
      {"0.7", 0.7, 4, 0, "␣␣1."},
      {"-0.6", -0.6, 4, 0, "␣-1."},
      {"9.5", 9.5, 3, 0, "10."},
      {"1e20 in a wide field", 1e20, 30, 2, "␣␣␣␣␣␣100000000000000000000.00"},
      {"1e20 in a narrow field", 1e20, 8, 3, "********"},
      {"1.5e-20", 1.5e-20, 8, 3, "␣␣␣␣.000"},
      {"least subnormal", 5e-324, 8, 1, "␣␣␣␣␣␣.0"},
      {"largest double", std::numeric_limits<double>::max(), 8, 1, "********"},
      {"0.1: zeros after its sixteen digits", 0.1, 20, 17, "␣␣.10000000000000000"},
      {"0.3 has a raised sixteenth digit", 0.3, 20, 17, "␣␣.30000000000000000"},
      {"0.7 has a raised sixteenth digit", 0.7, 20, 17, "␣␣.70000000000000000"},
      {"1/3 keeps its sixteenth digit", 1.0 / 3.0, 20, 18, "␣.333333333333333300"},
      {"digits beyond sixteen are zeros", 123456.78901234567, 22, 14, "␣123456.78901234570000"},
  });
}

// Rounding happens twice, first to sixteen digits and then half up to the decimals of the field.
// 2.675 is stored as 2.674999999999999|82…, which is raised to 2.675000000000000 and so gives
// 2.68. One double lower, 2.674999999999999|37… keeps its last digit and gives 2.67. Two lower,
// the sixteenth digit is raised from 8 to 9, which still does not reach the tie.
TEST(WriteReal, DoublesJustBelowDecimalTiesWrittenAsTheTie) {
  expect_real_cases({
      {"2.675", 2.675, 6, 2, "␣␣2.68"},
      {"one below 2.675: ...99378", below(2.675, 1), 6, 2, "␣␣2.67"},
      {"two below 2.675: ...98934 raised", below(2.675, 2), 6, 2, "␣␣2.67"},
      {"one above 2.675", above(2.675, 1), 6, 2, "␣␣2.68"},
      {"0.125", 0.125, 6, 2, "␣␣␣.13"},
      {"one below 0.125: ...99986 raised", below(0.125, 1), 6, 2, "␣␣␣.13"},
      {"three below 0.125: ...99958 raised", below(0.125, 3), 6, 2, "␣␣␣.13"},
      {"four below 0.125: ...99944 kept", below(0.125, 4), 6, 2, "␣␣␣.12"},
      {"15.125", 15.125, 6, 2, "␣15.13"},
      {"two below 15.125: ...99964 raised", below(15.125, 2), 6, 2, "␣15.13"},
      {"three below 15.125: ...99947 kept", below(15.125, 3), 6, 2, "␣15.12"},
      {"one below 0.005: ...99992 kept", below(0.005, 1), 6, 2, "␣␣␣.00"},
      {"one above 0.005", above(0.005, 1), 6, 2, "␣␣␣.01"},
  });
}

// F18.15 shows one digit before the point and fifteen after it, so all sixteen digits are visible
// and no second rounding hides the decision. The values are hexadecimal literals because the
// outcome hangs on their last bits. The third one discards about 0.500168 of a unit, more than a
// half but under the threshold, so its last digit stays 9.
TEST(WriteReal, SixteenthDigitRaisedOnlyFromTheThreshold) {
  // 1.000012986664156500182798481546…: discarded fraction 0.5001827984815 < 0.50018279848418246.
  // 1.000020080550098500182798488822…: discarded fraction 0.5001827984888 > the threshold.
  expect_real_cases({
      {"just below the threshold", 0x1.0000d9e14c3f0p+0, 18, 15, "␣1.000012986664156"},
      {"just above the threshold", 0x1.000150e54e535p+0, 18, 15, "␣1.000020080550099"},
      {"half a unit is not enough", 0x1.0000000002d34p+0, 18, 15, "␣1.000000000002569"},
  });
}

// Any count of decimals a format text can hold, not only those of a table:
// the digits beyond the sixteenth are zeros.  Expected texts by hand from the
// decimal expansions: 0.001 = 1.0000000000000000208e-3, 1/3 =
// 0.33333333333333331483, 2^70 = 1180591620717411303424 (its sixteen digits
// keep their last one: the discarded 0.303424 is below the threshold).
TEST(WriteReal, ManyDecimals) {
  // The widths are chosen at the limit. -0.001 under F21.19 needs a sign, a point and nineteen
  // decimals, which is all 21 columns. 2^70 with twenty decimals needs 22 + 1 + 20 = 43 columns,
  // so 45 leave two blanks and 42 give asterisks.
  expect_real_cases({
      {"a thousandth", 0.001, 40, 19, "␣␣␣␣␣␣␣␣␣␣␣␣␣␣␣␣␣␣␣␣.0010000000000000000"},
      {"a thousandth", 0.001, 24, 23, ".00100000000000000000000"},
      {"minus a thousandth", -0.001, 21, 19, "-.0010000000000000000"},
      {"a third", 1.0 / 3.0, 32, 30, "␣.333333333333333300000000000000"},
      {"2^70", 0x1p70, 45, 20, "␣␣1180591620717411000000.00000000000000000000"},
      {"2^70, one column short", 0x1p70, 42, 20, "******************************************"},
      {"below the last decimal", 1e-30, 22, 20, "␣.00000000000000000000"},
  });
  // The widest field a format text can hold.
  std::string out;
  // The point and 99998 decimals take 99999 columns, which leaves one blank in front. After the
  // digit 5 there are 99997 zeros to fill.
  edit_real(out, 0.5, 100000, 99998);
  EXPECT_EQ(out, " .5" + std::string(99997, '0'));
}

// These texts start at the left of the field, are filled with asterisks on the right and are cut
// on the right when the field is narrow. The number of decimals plays no part, and minus infinity
// shows no sign.
TEST(WriteReal, NotANumberAndInfinityTexts) {
  const double quiet = std::numeric_limits<double>::quiet_NaN();
  // The sign bit, all exponent bits and the top fraction bit are set. The pattern is spelled out
  // because this one NaN is expected as #IND, while the library's quiet NaN is expected as #NAN.
  const double indefinite = std::bit_cast<double>(std::uint64_t{0xFFF8000000000000});
  const double infinity = std::numeric_limits<double>::infinity();
  expect_real_cases({
      {"NaN", quiet, 8, 2, "*#NAN***"},
      {"indefinite", indefinite, 8, 2, "*#IND***"},
      {"infinity", infinity, 8, 2, "*#INF***"},
      {"minus infinity", -infinity, 5, 1, "*#INF"},
      {"NaN cut", quiet, 3, 1, "*#N"},
  });
}

// The values are those most likely to trip arithmetic inside the editor: NaN, infinity, the
// largest and the least magnitudes, negative zero and a decimal tie.
TEST(WriteReal, EditingNeverRaisesFailureFlags) {
  const double values[] = {std::numeric_limits<double>::quiet_NaN(),
                           std::numeric_limits<double>::infinity(),
                           std::numeric_limits<double>::max(),
                           5e-324,
                           -0.0,
                           2.675};
  // Floating-point flags are sticky, so anything raised earlier in the process must be cleared
  // before the edits or it would be blamed on them.
  std::feclearexcept(FE_ALL_EXCEPT);
  std::string out;
  for (double x : values) edit_real(out, x, 10, 3);
  // Inexact and underflow are left out of the mask, so an edit may raise them without failing this
  // test.
  EXPECT_EQ(std::fetestexcept(FE_DIVBYZERO | FE_OVERFLOW | FE_INVALID), 0);
}

// Reading the text back must give the value to within half a unit of the last
// decimal (and the 16-digit rounding before it); the text has the width and d
// digits after its one point.
TEST(WriteReal, RandomValuesReadBackWithinHalfALastUnit) {
  // The fixed seed repeats the same generator sequence on each run, so a failure can be
  // reproduced.
  std::mt19937_64 random(20240611);
  std::uniform_real_distribution<double> magnitude(-6.0, 4.0);
  std::uniform_int_distribution<int> decimals(0, 9);
  // The largest magnitude, about 10000, with nine decimals needs a sign, five digits, a point and
  // nine decimals, 16 columns in all. A width of 24 therefore leaves no reason for asterisks.
  constexpr int kWidth = 24;
  for (int n = 0; n < 20000; ++n) {
    // The power of ten is drawn, not the value, so small and large magnitudes are equally
    // frequent. Odd rounds are negative.
    const double x = std::pow(10.0, magnitude(random)) * (n % 2 == 0 ? 1.0 : -1.0);
    const int d = decimals(random);
    const std::string text = real_text(x, kWidth, d);
    SCOPED_TRACE(text);
    const std::size_t point = text.find('.');
    // A field of asterisks has no point. The test must stop here, because the count of decimals
    // below would be computed from npos.
    ASSERT_NE(point, std::string::npos);
    EXPECT_EQ(text.size() - point - 1, static_cast<std::size_t>(d));
    // strtod skips the leading blanks of the field and accepts a number without a digit before its
    // point, such as -.50.
    const double back = std::strtod(text.c_str(), nullptr);
    // The first term is half a unit of the last decimal, with a little slack for the arithmetic of
    // the check itself. The second covers the sixteen-digit rounding, which matters for large
    // values with many decimals: for x near 10000 it allows 1e-11.
    EXPECT_LE(std::fabs(back - x), 0.5 * std::pow(10.0, -d) * (1 + 1e-9) + std::fabs(x) * 1e-15);
  }
}

// The sign takes a column of its own, so -10 needs three and gives asterisks in two. INT32_MIN is
// included because its magnitude, 2147483648, does not fit a 32-bit signed integer and cannot be
// had by plain negation in that type.
TEST(WriteInteger, DigitsSignAndAsterisks) {
  struct Case {
    std::int32_t value;
    int width;
    const char* shown;
  };
  const Case cases[] = {
      {12, 1, "*"},
      {-5, 3, "␣-5"},
      {0, 4, "␣␣␣0"},
      {-10, 2, "**"},
      {-10, 3, "-10"},
      {2147483647, 10, "2147483647"},
      {INT32_MIN, 11, "-2147483648"},
      {INT32_MIN, 10, "**********"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.value) + " under I" + std::to_string(c.width));
    std::string out;
    edit_integer(out, c.value, c.width);
    EXPECT_EQ(out, blanks(c.shown));
  }
}

// An internal write into a variable of `length` characters, first filled with '#'.
std::string write_variable(const char* format, std::size_t length, std::span<const OutItem> items,
                           FieldStatus& status) {
  // A '#' left in the result shows a place that the write did not touch, which a blank filling
  // would hide.
  std::string variable(length, '#');
  status = write_internal(variable, FormatText(format), items);
  return variable;
}

// A text longer than its field keeps its leftmost characters, a shorter one is set to the right
// behind blanks, and A without a width takes the length of the text. With a single item, (2A1)
// serves only its first repetition.
TEST(WriteText, WidthAgainstTextLength) {
  struct Case {
    const char* format;
    const char* text;
    const char* shown;
  };
  const Case cases[] = {
      {"(A9)", "1989␣AB1␣", "1989␣AB1␣"},
      {"(A2)", "abcde", "ab"},
      {"(A5)", "ab", "␣␣␣ab"},
      {"(A)", "xyz", "xyz"},
      {"(2A1)", "q", "q"},  // served once: one item
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.format) + " of [" + c.text + "]");
    const std::string text = blanks(c.text);
    FieldStatus status;
    const std::string shown = blanks(c.shown);
    // The variable is as long as the expected text, so a record that is too long fails with a
    // status and one that is too short shows up in the comparison.
    const std::string got =
        write_variable(c.format, shown.size(), std::array{OutItem::of(text)}, status);
    ASSERT_TRUE(status.ok()) << status.code;
    EXPECT_EQ(got, shown);
  }
}

// The fields take 2 + 1 + 5 = 8 columns, exactly the length of the variable. The blank before the
// format list and the carriage return after it add nothing to the record.
TEST(WriteInternal, RebuiltDayTextFillsItsVariable) {
  const std::string digits = "15";
  const std::string point = ".";
  const std::string fraction = blanks("5␣␣␣␣");
  FieldStatus status;
  const std::string got = write_variable(
      " (A2,A1,A5)\r", 8,
      std::array{OutItem::of(digits), OutItem::of(point), OutItem::of(fraction)}, status);
  ASSERT_TRUE(status.ok());
  EXPECT_EQ(got, blanks("15.5␣␣␣␣"));
}

// The record ends after column 2. The remaining three places must turn from '#' into blanks, so
// old contents of a variable do not survive a shorter record.
TEST(WriteInternal, PlacesAfterTheRecordBecomeBlanks) {
  FieldStatus status;
  EXPECT_EQ(write_variable("(I2)", 5, std::array{OutItem::of(std::int32_t{7})}, status),
            blanks("␣7␣␣␣"));
  EXPECT_TRUE(status.ok());
}

// Skipped columns count towards the length just as fields do: (A2,3X) needs five places and fails
// in four, though its last three carry no data, while (A2,2X) fits exactly. The last call also
// shows that the status is set anew after a failure.
TEST(WriteInternal, FieldBeyondTheVariableFails) {
  FieldStatus status;
  write_variable("(I4)", 3, std::array{OutItem::of(std::int32_t{7})}, status);
  EXPECT_EQ(status.code, kInternalRecordFull);
  const std::string ab = "ab";
  write_variable("(A2,3X)", 4, std::array{OutItem::of(ab)}, status);
  EXPECT_EQ(status.code, kInternalRecordFull);
  write_variable("(A2,2X)", 4, std::array{OutItem::of(ab)}, status);
  EXPECT_TRUE(status.ok());
}

// The list serves one item, so the second item calls for a new record. An internal variable holds
// just one, and the six or more free places after the first do not help.
TEST(WriteInternal, SecondRecordFails) {
  FieldStatus status;
  write_variable("(I2)", 10, std::array{OutItem::of(std::int32_t{1}), OutItem::of(std::int32_t{2})},
                 status);
  EXPECT_EQ(status.code, kSecondInternalRecord);
}

// A sink that keeps the records delivered to it.
class RecordList : public RecordSink {
 public:
  // The default of npos sets no practical limit on a record; a test that needs a limit passes its
  // own.
  explicit RecordList(std::size_t capacity = std::string_view::npos) : capacity_(capacity) {}
  // The record arrives as a view, so its characters are copied into a string that stays valid
  // after the call.
  FieldStatus deliver(std::string_view record) override {
    records.emplace_back(record);
    return FieldStatus::success();
  }
  std::size_t capacity() const override { return capacity_; }
  std::vector<std::string> records;

 private:
  std::size_t capacity_;
};

// 1X leaves a blank in column 1 ahead of the nine characters of the name. The second write has no
// skip and starts at once with "19"; each call adds one record to the same sink.
TEST(WriteFields, ConsoleNameRecordStartsWithTheSkippedColumn) {
  RecordList sink;
  const std::string name = blanks("1989␣AB1␣");
  ASSERT_TRUE(write_fields(sink, FormatText(" (1X,A9)\r"), std::array{OutItem::of(name)}).ok());
  ASSERT_TRUE(write_fields(sink, FormatText(" (A2)\r"), std::array{OutItem::of(name)}).ok());
  EXPECT_EQ(sink.records, (std::vector<std::string>{" " + name, "19"}));
}

// The list is used again from its start for each further item. The 1X after the field is still
// applied before each record is closed, the last one included, so each is three characters long.
TEST(WriteFields, ItemsBeyondTheListGoToFurtherRecordsWithTrailingSkips) {
  RecordList sink;
  const std::array items{OutItem::of(std::int32_t{1}), OutItem::of(std::int32_t{2}),
                         OutItem::of(std::int32_t{3})};
  ASSERT_TRUE(write_fields(sink, FormatText("(I2,1X)"), items).ok());
  EXPECT_EQ(sink.records, (std::vector<std::string>{" 1 ", " 2 ", " 3 "}));
}

// Editing runs up to the first descriptor that needs an item and stops there. One record is still
// delivered, holding the single blank of 1X.
TEST(WriteFields, NoItemsStillAppliesTheLeadingSkips) {
  RecordList sink;
  ASSERT_TRUE(write_fields(sink, FormatText("(1X,A9)"), std::span<const OutItem>{}).ok());
  EXPECT_EQ(sink.records, std::vector<std::string>{" "});
}

// I5 needs five columns where the sink allows four. The failure comes before delivery, so the sink
// receives no partial record.
TEST(WriteFields, SinkCapacityLimitsTheRecord) {
  RecordList sink(4);
  EXPECT_EQ(write_fields(sink, FormatText("(I5)"), std::array{OutItem::of(std::int32_t{1})}).code,
            kInternalRecordFull);
  EXPECT_TRUE(sink.records.empty());
}

TEST(WriteFields, ItemOfAnotherKindThanItsDescriptorFails) {
  RecordList sink;
  const std::string s = "ab";
  EXPECT_EQ(write_fields(sink, FormatText("(F4.1)"), std::array{OutItem::of(std::int32_t{1})}).code,
            kItemKindMismatch);
  EXPECT_EQ(write_fields(sink, FormatText("(I4)"), std::array{OutItem::of(1.0)}).code,
            kItemKindMismatch);
  EXPECT_EQ(write_fields(sink, FormatText("(A4)"), std::array{OutItem::of(1.0)}).code,
            kItemKindMismatch);
  EXPECT_EQ(write_fields(sink, FormatText("(I4)"), std::array{OutItem::of(s)}).code,
            kItemKindMismatch);
}

// One table row: the numeric editing into the 80-column work record, then
// its cells picked back by columns.
TEST(WriteFields, TableRowWorkRecordAndItsCells) {
  // The items must follow the descriptors of the format below in number and kind: two integers,
  // ten reals and a final integer. The widths add up to 80, so the last digit falls in the last
  // column.
  const std::array row{OutItem::of(std::int32_t{1989}),
                       OutItem::of(std::int32_t{10}),
                       OutItem::of(1.0),
                       OutItem::of(5.0),
                       OutItem::of(12.34),
                       OutItem::of(-7.0),
                       OutItem::of(45.6),
                       OutItem::of(1.234),
                       OutItem::of(2.345),
                       OutItem::of(123.4),
                       OutItem::of(12.3),
                       OutItem::of(10.5),
                       OutItem::of(std::int32_t{2})};
  FieldStatus status;
  const std::string work = write_variable(
      "(I4,I3,F6.2,F7.0,F6.2,F7.0,F5.1,F8.3,F8.3,F9.1,F8.1,       F8.1,I1)", 80, row, status);
  ASSERT_TRUE(status.ok()) << status.code;
  EXPECT_EQ(work, blanks("1989␣10␣␣1.00␣␣␣␣␣5.␣12.34␣␣␣␣-7.␣45.6␣␣␣1.234␣␣␣2.345"
                         "␣␣␣␣123.4␣␣␣␣12.3␣␣␣␣10.52"));

  // The repeat counts of the A1 groups in the reading format add up to 56; its I1 is served by a
  // separate item.
  constexpr std::size_t kCells = 56;
  std::vector<std::string> cells(kCells, std::string(1, '#'));
  std::vector<InItem> items;
  // The items refer to the strings in `cells`, which the read fills, so that vector must not grow
  // or be replaced from here on.
  for (std::string& cell : cells) items.push_back(InItem::of(cell));
  // A single column cannot hold -1, so a changed value proves that the I1 field was read.
  std::int32_t precision = -1;
  items.push_back(InItem::of(precision));
  ASSERT_TRUE(read_internal(work,
                            FormatText("(10A1,3A1,4X,3A1,1X,5A1,3X,4A1,A1,4A1,2X,6A1,2X,6A1,4X,5A1,"
                                       "3X,5A1,4X,4A1,I1)"),
                            items)
                  .ok());
  std::string picked;
  for (const std::string& cell : cells) picked += cell;
  // Columns under an X drop out, which is why neighbours touch. The F7.0 field in columns 14 to 20
  // loses its first four to 4X and keeps "␣5."; 1X then drops the blank before 12.34.
  EXPECT_EQ(picked, blanks("1989␣10␣␣1.00␣5.12.34␣-7.␣45.6␣1.234␣2.345123.4␣12.310.5"));
  EXPECT_EQ(precision, 2);
}

// The F editor's integer route against the route through the digit string,
// for every width and count of decimals a table uses and more: values of a
// table's sizes with a few ulps added or taken (the neighbourhood of decimal
// ties and of the rounding carries), values just below powers of ten, and
// doubles of any bits.
TEST(WriteReal, IntegerRouteAgreesWithTheDigitStringRoute) {
  std::mt19937_64 random(1990);
  // The upper bound is the bit pattern of the largest finite double, so neither infinity nor NaN
  // is drawn. The sign bit stays clear here and is supplied by the negation below.
  std::uniform_int_distribution<std::uint64_t> any_bits(0, 0x7FEFFFFFFFFFFFFFull);  // finite
  std::uniform_int_distribution<int> numerator(0, 99999999);
  std::uniform_int_distribution<int> places(0, 9);
  std::uniform_int_distribution<int> ulps(-3, 3);
  std::vector<double> values;
  for (int n = 0; n < 20000; ++n) {
    double x = numerator(random) / std::pow(10.0, places(random));
    const int steps = ulps(random);
    // x is not negative at this point, so the two helpers move it in opposite directions. The sign
    // is applied only afterwards.
    x = steps < 0 ? below(x, -steps) : above(x, steps);
    values.push_back(n % 3 == 0 ? -x : x);
    const double y = std::bit_cast<double>(any_bits(random));
    values.push_back(n % 2 == 0 ? -y : y);
  }
  for (int k = -6; k <= 19; ++k) {
    const double p = std::pow(10.0, k);
    // 0.5 * p lies at a rounding tie when p is the unit of the last decimal. The factors 0.95 to
    // 0.9995 give runs of nines that carry into a new digit: 0.995 × 10 = 9.95 becomes 10.0 with
    // one decimal.
    for (const double x : {p, below(p, 1), below(p, 2), above(p, 1), 0.5 * p, below(0.5 * p, 1),
                           0.95 * p, 0.995 * p, 0.9995 * p, -0.995 * p}) {
      values.push_back(x);
    }
  }
  for (const double x : values) {
    for (int width = 1; width <= 24; width += 1) {
      // The point needs a column as well, so the decimals must stay below the width.
      for (int decimals = 0; decimals <= 6 && decimals < width; ++decimals) {
        std::array<char, 24> by_integer{};
        std::array<char, 24> by_digits{};
        // The spans have exactly the width of the field, as the editors take the width from the
        // span. The arrays behind them must be at least as long as the widest field of the loop,
        // 24.
        const std::span<char> a(by_integer.data(), static_cast<std::size_t>(width));
        const std::span<char> b(by_digits.data(), static_cast<std::size_t>(width));
        detail::edit_real_into(a, x, decimals);
        detail::edit_real_by_digits(b, x, decimals);
        // The first difference ends the test, which keeps one fault from printing a message for
        // each of several million comparisons. The value is shown in hexadecimal because a decimal
        // print could hide its last bits.
        ASSERT_EQ(std::string(a.begin(), a.end()), std::string(b.begin(), b.end()))
            << std::hexfloat << x << " F" << width << "." << decimals;
      }
    }
  }
}

// Numbers for the words of a message: no blanks, no zeros that say nothing,
// the zero before the point.
TEST(NumberWords, AreTheEditsWithoutBlanksOrEmptyDecimals) {
  EXPECT_EQ(integer_words(12), "12");
  EXPECT_EQ(integer_words(-3), "-3");
  EXPECT_EQ(integer_words(0), "0");
  // The last two rows fix the precision: 2.123456 is rounded to five decimals, and 1.000004 rounds
  // to 1.00000, whose empty decimals go together with the point.
  const std::pair<double, const char*> decimals[] = {
      {31.5, "31.5"}, {0.25, "0.25"},       {-0.5, "-0.5"},  {0.0, "0"},
      {360.0, "360"}, {3000.96, "3000.96"}, {1.000004, "1"}, {2.123456, "2.12346"}};
  for (const auto& [x, words] : decimals) EXPECT_EQ(decimal_words(x), words) << x;
}

}  // namespace
}  // namespace mpeph::fields
