// Reading fields: blanks as zeros, implied points, exponents, limits and the
// scan of the descriptor list over records.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "fields/format.h"
#include "tests/fields/field_text.h"

namespace mpeph::fields {
namespace {

using testing::blanks;

// The tables pick the branch to check by this value, so no field error may have the code 0.
constexpr int kOk = 0;

// The record is only a pointer, so a string built for a case must outlive the table. The value is
// not looked at when an error is expected.
struct IntegerCase {
  const char* format;
  const char* record;  // ␣ is a blank
  std::int32_t value;
  int error;  // kOk or the field error's code
};

TEST(ReadInteger, BlanksDigitsSignsAndLimits) {
  // These two lengths sit on either side of the limit for collected digits: 36 ones are collected
  // and then fail as too large for 32 bits, while 37 fail as too long before their value matters.
  const std::string ones36(36, '1');
  const std::string ones37(37, '1');
  const std::string zeros_then_42 = std::string(38, '0') + "42";
  // A blank counts as a zero only where the record has a column. With I4, "19␣" has one blank and
  // gives 190, not 1900, and "19" gives 19. In radix forms the sign stands before the radix:
  // "-8#17" is -(1*8 + 7) = -15. Letters of either case are digits, so "36#Zz" is 35*36 + 35 =
  // 1295.
  const std::vector<IntegerCase> cases = {
      {"(I3)", "␣␣3", 3, kOk},
      {"(I3)", "␣3␣", 30, kOk},  // a blank inside the record is a zero
      {"(I2)", "5␣", 50, kOk},
      {"(I2)", "␣5", 5, kOk},
      {"(I2)", "␣␣", 0, kOk},
      {"(I2)", "", 0, kOk},
      {"(I4)", "19␣", 190, kOk},  // zeros up to the end of the record, then nothing
      {"(I4)", "19", 19, kOk},
      {"(I3)", "\t3\t", 30, kOk},  // TAB like a blank
      {"(I4)", "12,5", 12, kOk},   // a comma ends the value
      {"(I3)", "-5", -5, kOk},
      {"(I3)", "+7␣", 70, kOk},
      {"(I3)", "-0", 0, kOk},
      {"(I4)", "0042", 42, kOk},
      {"(I10)", "2147483647", 2147483647, kOk},
      {"(I11)", "-2147483648", INT32_MIN, kOk},
      {"(I10)", "2147483648", 0, kBadIntegerText},
      {"(I11)", "-2147483649", 0, kBadIntegerText},
      {"(I5)", "16#FF", 255, kOk},
      {"(I5)", "2#101", 5, kOk},
      {"(I5)", "36#Zz", 35 * 36 + 35, kOk},
      {"(I5)", "-8#17", -15, kOk},
      {"(I14)", "16#7FFFFFFF", 2147483647, kOk},
      {"(I14)", "16#80000000", 0, kBadIntegerText},
      {"(I5)", "1#0", 0, kBadIntegerText},   // radix below 2
      {"(I5)", "37#1", 0, kBadIntegerText},  // radix above 36
      {"(I5)", "2#12", 0, kBadIntegerText},  // digit outside the radix
      {"(I5)", "16#", 0, kBadIntegerText},
      {"(I5)", "12-3", 0, kBadIntegerText},
      {"(I3)", "1.5", 0, kBadIntegerText},
      {"(I3)", "--1", 0, kBadIntegerText},
      {"(I1)", "-", 0, kBadIntegerText},
      {"(I3)", "1A", 0, kBadIntegerText},
      {"(I40)", zeros_then_42.c_str(), 42, kOk},  // leading zeros are not collected
      {"(I36)", ones36.c_str(), 0, kBadIntegerText},
      {"(I37)", ones37.c_str(), 0, kFieldTooLong},
  };
  for (const IntegerCase& c : cases) {
    SCOPED_TRACE(std::string(c.format) + " on [" + c.record + "]");
    // No case expects -999, so a read that reports success without storing anything is caught.
    std::int32_t value = -999;
    // The item refers to the variable, so the array can be const while the read still changes the
    // value.
    const std::array items{InItem::of(value)};
    // The visible blank sign takes several bytes in UTF-8; blanks() must turn it into one space,
    // or the columns of the record would shift.
    const FieldStatus status = read_internal(blanks(c.record), FormatText(c.format), items);
    if (c.error == kOk) {
      ASSERT_TRUE(status.ok()) << status.code;
      EXPECT_EQ(value, c.value);
    } else {
      EXPECT_EQ(status.kind, FieldStatus::Kind::field_error);
      EXPECT_EQ(status.code, c.error);
    }
  }
}

struct RealCase {
  const char* format;
  const char* record;
  double value;
  int error;
};

TEST(ReadReal, BlanksPointsExponentsAndErrors) {
  // The number text of 39 ones is "0" and the ones: 40 characters.
  const std::string zeros_then_ones39 = std::string(5, '0') + std::string(39, '1');
  // With the leading "0" of the number text these make 41 characters, one past the longest
  // accepted. The 44-column record above passes because its extra leading zeros are not collected.
  const std::string ones40(40, '1');
  // Without a written point the last d digits are the fraction, counted after blanks became zeros:
  // under F10.6, "␣␣␣1234567" is 1234567 / 10^6 = 1.234567, but "1234567␣␣␣" is 1234567000 / 10^6
  // = 1234.567. An exponent applies as well: "15-1" under F6.2 is 15 * 10^-1 / 100 = 0.015. The
  // 20-digit case has more digits than a double holds, so reading it as a whole number and
  // dividing afterwards could round twice and miss the expected value.
  const std::vector<RealCase> cases = {
      {"(F8.5)", "15.␣␣␣␣␣", 15.0, kOk},  // blanks after the point are zeros
      {"(F8.5)", "5␣.␣␣␣␣␣", 50.0, kOk},
      {"(F8.5)", "05.50000", 5.5, kOk},
      {"(F8.5)", "␣5.5␣␣␣␣", 5.5, kOk},
      {"(F8.5)", "5..␣␣␣␣␣", 0, kBadRealText},
      {"(F10.6)", "␣␣1.5␣␣␣␣␣", 1.5, kOk},
      {"(F10.6)", "␣␣␣1234567", 1.234567, kOk},  // implied point
      {"(F10.6)", "1234567␣␣␣", 1234.567, kOk},  // blanks are zeros before the implied point
      {"(F10.6)", "␣␣123.4567", 123.4567, kOk},
      {"(F10.6)", "␣␣-1.5D-01", -0.15, kOk},
      {"(F10.6)", "␣-1.5D-01␣", -1.5e-10, kOk},  // the trailing blank is a zero of the exponent
      {"(F10.6)", "␣␣␣␣␣␣␣␣␣␣", 0.0, kOk},
      {"(F8.2)", "␣␣␣␣1234", 12.34, kOk},
      {"(F2.0)", "5␣", 50.0, kOk},
      {"(F2.0)", "15", 15.0, kOk},
      {"(F2.0)", "␣␣", 0.0, kOk},
      {"(F8.5)", "", 0.0, kOk},
      {"(F8.5)", "1.5", 1.5, kOk},  // the columns past the record are dropped
      {"(F8.5)", "15", 0.00015, kOk},
      {"(F6.0)", "1.5-3", 1.5e-3, kOk},  // a sign after digits begins the exponent
      {"(F6.0)", "1.5+3", 1500.0, kOk},
      {"(F6.2)", "15-1", 0.015, kOk},  // an exponent does not stop the implied point
      {"(F6.0)", "1.5e2", 150.0, kOk},
      {"(F6.0)", "1.5d2", 150.0, kOk},
      {"(F6.0)", "-1.5E", -1.5, kOk},  // an exponent letter at the end means exponent 0
      {"(F6.0)", "+.5", 0.5, kOk},
      {"(F4.0)", "2\t", 20.0, kOk},
      {"(F4.1)", "1.5,9", 1.5, kOk},
      {"(F3.0)", ",12", 0.0, kOk},
      {"(F20.15)", "36848604057394821239", 36848.604057394821239, kOk},  // exact implied point
      {"(F8.0)", "1E-400", 0.0, kOk},  // below the least double: zero
      {"(F8.0)", "4E-320", 4e-320, kOk},
      {"(F8.0)", "1E400", 0, kBadRealText},
      {"(F8.0)", "1D308", 1e308, kOk},
      {"(F8.0)", "1.8E308", 0, kBadRealText},
      {"(F8.0)", "1.2.3", 0, kBadRealText},
      {"(F8.0)", "1E5.3", 0, kBadRealText},
      {"(F8.0)", "1-2-3", 0, kBadRealText},
      {"(F8.0)", "+-1", 0, kBadRealText},
      {"(F8.0)", "12A", 0, kBadRealText},
      {"(F8.0)", "1E2E3", 0, kBadRealText},
      {"(F44.0)", zeros_then_ones39.c_str(), 111111111111111111111111111111111111111.0, kOk},
      {"(F40.0)", ones40.c_str(), 0, kFieldTooLong},
  };
  for (const RealCase& c : cases) {
    SCOPED_TRACE(std::string(c.format) + " on [" + c.record + "]");
    double value = -999.0;
    const std::array items{InItem::of(value)};
    const FieldStatus status = read_internal(blanks(c.record), FormatText(c.format), items);
    if (c.error == kOk) {
      ASSERT_TRUE(status.ok()) << status.code;
      // The comparison is exact, so the read must round to the same double as the compiler does
      // for the literal. It cannot tell -0.0 from 0.0, which is why the sign has its own test.
      EXPECT_EQ(value, c.value);
    } else {
      EXPECT_EQ(status.kind, FieldStatus::Kind::field_error);
      EXPECT_EQ(status.code, c.error);
    }
  }
}

TEST(ReadReal, NegativeZeroAndUnderflowKeepTheSign) {
  // Starts away from zero so that the zero found afterwards must have been stored by the read.
  double value = 1.0;
  const std::array items{InItem::of(value)};
  ASSERT_TRUE(read_internal("-1E-400", FormatText("(F8.0)"), items).ok());
  EXPECT_EQ(value, 0.0);
  EXPECT_TRUE(std::signbit(value));
}

TEST(ReadText, WidthAgainstItemLength) {
  struct Case {
    const char* format;
    const char* record;
    std::size_t length;
    const char* stored;
  };
  // w is the width in the descriptor and L the length of the item. With w = 5 and L = 2 the field
  // "abcde" leaves "de", its end and not its start; with w = 2 and L = 5 the field "ab" is stored
  // at the left and three blanks follow.
  const Case cases[] = {
      {"(A5)", "abcde", 2, "de"},     // w ≥ L: the rightmost L
      {"(A2)", "abcde", 5, "ab␣␣␣"},  // w < L: filled with blanks
      {"(A)", "xyz12", 3, "xyz"},     // no width: the item's length
      {"(A4)", "aB\tc", 4, "aB\tc"},  // stored as they stand
      {"(A4)", "ab", 4, "ab␣␣"},      // past the record: blanks
      {"(72X,A1)", "", 1, "␣"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.format) + " on [" + c.record + "]");
    // The size of the string is the item's length L. '#' appears in no expected text, so a
    // character left unfilled shows up.
    std::string text(c.length, '#');
    const std::array items{InItem::of(text)};
    ASSERT_TRUE(read_internal(blanks(c.record), FormatText(c.format), items).ok());
    EXPECT_EQ(text, blanks(c.stored));
  }
}

TEST(ReadText, ColumnSeventyThreeOfAnElementLine) {
  std::string line(94, '-');
  // Index 72 is column 73, the first one after the 72 that 72X skips.
  line[72] = '.';
  std::string column(1, ' ');
  const std::array items{InItem::of(column)};
  // The blank before the parenthesis and the carriage return after it belong to the format text
  // and must not disturb its reading.
  ASSERT_TRUE(read_internal(line, FormatText(" (72X,A1)\r"), items).ok());
  EXPECT_EQ(column, ".");
}

// The answer of the date dialogue read with its list.
struct DateAnswer {
  // The starting values are ones that no answer below yields, so an untouched field is noticed.
  // The string sizes 2, 1 and 5 match A2, A1 and A5; another size would cut the text or pad it.
  std::int32_t year = -1;
  std::int32_t month = -1;
  std::string digits = std::string(2, '#');
  std::string point = std::string(1, '#');
  std::string fraction = std::string(5, '#');

  FieldStatus read(std::string_view answer) {
    const std::array items{InItem::of(year), InItem::of(month), InItem::of(digits),
                           InItem::of(point), InItem::of(fraction)};
    // The columns are year 1-4, month 5-7, one skipped column 8, digits 9-10, point 11 and
    // fraction 12-16.
    return read_internal(answer, FormatText(" (I4,I3,1X,A2,A1,A5)\r"), items);
  }
};

TEST(ReadDateAnswer, FullAnswerCutIntoItsFields) {
  DateAnswer a;
  ASSERT_TRUE(a.read(blanks("1990␣␣3␣15.5")).ok());
  EXPECT_EQ(a.year, 1990);
  EXPECT_EQ(a.month, 3);
  EXPECT_EQ(a.digits, "15");
  EXPECT_EQ(a.point, ".");
  EXPECT_EQ(a.fraction, blanks("5␣␣␣␣"));
}

// The month field takes "␣3␣", whose last blank counts as a zero, giving 30. Everything after it
// is shifted too: the skipped column swallows the "1" of 15, leaving "5." as the digits and "5" as
// the point. The read still succeeds, since it checks the form of a field and not whether a month
// is possible.
TEST(ReadDateAnswer, MonthOneColumnEarlyReadsTimesTen) {
  DateAnswer a;
  ASSERT_TRUE(a.read(blanks("1990␣3␣15.5")).ok());
  EXPECT_EQ(a.month, 30);
  EXPECT_EQ(a.digits, "5.");
  EXPECT_EQ(a.point, "5");
  EXPECT_EQ(a.fraction, blanks("␣␣␣␣␣"));
}

// An empty answer is no error, and its year and month cannot be told from typed zeros; only the
// text fields, blank instead of "00", show the difference.
TEST(ReadDateAnswer, EmptyAnswerGivesZerosAndBlanks) {
  DateAnswer a;
  ASSERT_TRUE(a.read("").ok());
  EXPECT_EQ(a.year, 0);
  EXPECT_EQ(a.month, 0);
  EXPECT_EQ(a.digits, blanks("␣␣"));
  EXPECT_EQ(a.point, blanks("␣"));
  EXPECT_EQ(a.fraction, blanks("␣␣␣␣␣"));
}

// The seven characters fill I4 and I3 exactly. The skip and the text fields lie wholly past the
// record, and the read still succeeds.
TEST(ReadDateAnswer, ShortAnswerMissingColumnsAreNotZeros) {
  DateAnswer a;
  ASSERT_TRUE(a.read(blanks("1990␣␣3")).ok());
  EXPECT_EQ(a.year, 1990);
  EXPECT_EQ(a.month, 3);
}

// The first field is columns 1-4, "12,5": its value ends at the comma and the 5 is dropped. The
// second field still starts at column 5 and reads 67, rather than starting right after the comma.
TEST(ReadFields, CommaEndsValueButFieldKeepsItsWidth) {
  std::int32_t first = -1;
  std::int32_t second = -1;
  const std::array items{InItem::of(first), InItem::of(second)};
  ASSERT_TRUE(read_internal("12,567", FormatText("(I4,I2)"), items).ok());
  EXPECT_EQ(first, 12);
  EXPECT_EQ(second, 67);
}

// A source of records from a list of lines, which notes what it was asked.
class LineSource : public RecordSource {
 public:
  // The failure is what the source returns once its lines are used up: the end of the file by
  // default, or an error to be passed on.
  explicit LineSource(std::vector<std::string> lines, FieldStatus failure = FieldStatus::end())
      : lines_(std::move(lines)), failure_(failure) {}
  FieldStatus next_record(std::size_t max_columns, std::string_view& record) override {
    // Noted before the check for the end, so requests that fail are counted too. The line is
    // handed over whole, even when longer than max_columns, so the reader itself must leave the
    // rest alone. The record is a view into lines_ and holds only while the source lives.
    asked.push_back(max_columns);
    if (next_ == lines_.size()) return failure_;
    record = lines_[next_++];
    return FieldStatus::success();
  }
  std::vector<std::size_t> asked;

 private:
  std::vector<std::string> lines_;
  FieldStatus failure_;
  std::size_t next_ = 0;
};

// The 120-character line has b from column 95 on, so one column too many would show. The extent
// asked for, 94, comes from the descriptor list, and a single request shows that the tail is not
// taken as another record.
TEST(ReadFields, LongLineReadUpToTheListsExtent) {
  const std::string line = std::string(94, 'a') + std::string(26, 'b');
  LineSource source({line});
  std::string record(94, '#');
  const std::array items{InItem::of(record)};
  ASSERT_TRUE(read_fields(source, FormatText(" (A94)\r"), items).ok());
  EXPECT_EQ(record, std::string(94, 'a'));
  EXPECT_EQ(source.asked, std::vector<std::size_t>{94});
}

TEST(ReadFields, ShortLineFilledWithBlanks) {
  LineSource source({std::string(40, 'x')});
  std::string record(94, '#');
  const std::array items{InItem::of(record)};
  ASSERT_TRUE(read_fields(source, FormatText(" (A94)\r"), items).ok());
  EXPECT_EQ(record, std::string(40, 'x') + std::string(54, ' '));
}

// When the list is used up with items left, it starts again on a new record and the rest of the
// current one is dropped. Were the second item read from the two blanks after "12", it would be 0
// instead of 34.
TEST(ReadFields, ItemsBeyondTheListContinueOnTheNextRecord) {
  LineSource source({blanks("12␣␣"), "34"});
  std::int32_t a = -1;
  std::int32_t b = -1;
  const std::array items{InItem::of(a), InItem::of(b)};
  ASSERT_TRUE(read_fields(source, FormatText("(I2)"), items).ok());
  EXPECT_EQ(a, 12);
  EXPECT_EQ(b, 34);
  EXPECT_EQ(source.asked.size(), 2u);
}

TEST(ReadFields, EndOfFileAndSourceFailurePassedOn) {
  std::int32_t a = -1;
  const std::array items{InItem::of(a)};
  LineSource empty({});
  EXPECT_EQ(read_fields(empty, FormatText("(I2)"), items).kind, FieldStatus::Kind::end_of_file);
  LineSource one({"12"});
  // The list serves one item per record, so the second item needs a second line. Running out there
  // is the end of the file too, even though the first item was already read.
  EXPECT_EQ(read_fields(one, FormatText("(I2)"), std::array{InItem::of(a), InItem::of(a)}).kind,
            FieldStatus::Kind::end_of_file);
  LineSource failing({}, FieldStatus::error(1273));
  EXPECT_EQ(read_fields(failing, FormatText("(I2)"), items).code, 1273);
}

// An internal record has no successor, so starting the list again is an error here. The item read
// before it keeps its value: a failed read does not undo what it has stored.
TEST(ReadInternal, SecondRecordOfAnInternalRecordFails) {
  std::int32_t a = -1;
  std::int32_t b = -1;
  const std::array items{InItem::of(a), InItem::of(b)};
  const FieldStatus status = read_internal("1234", FormatText("(I2)"), items);
  EXPECT_EQ(status.code, kSecondInternalRecord);
  EXPECT_EQ(a, 12);
}

TEST(ReadFields, ItemOfAnotherKindThanItsDescriptorFails) {
  std::int32_t i = 0;
  double x = 0.0;
  std::string s(2, ' ');
  EXPECT_EQ(read_internal("12", FormatText("(F2.0)"), std::array{InItem::of(i)}).code,
            kItemKindMismatch);
  EXPECT_EQ(read_internal("12", FormatText("(I2)"), std::array{InItem::of(x)}).code,
            kItemKindMismatch);
  EXPECT_EQ(read_internal("12", FormatText("(I2)"), std::array{InItem::of(s)}).code,
            kItemKindMismatch);
  EXPECT_EQ(read_internal("12", FormatText("(A2)"), std::array{InItem::of(i)}).code,
            kItemKindMismatch);
  // A list with no descriptor for data can never serve an item; this is told as a mismatch too,
  // and not as a missing second record.
  EXPECT_EQ(read_internal("12", FormatText("(2X)"), std::array{InItem::of(i)}).code,
            kItemKindMismatch);
}

// A failing field tells which item it was, counted from 0 across repeat
// counts and skips; a failure that is not one item's tells -1.
TEST(ReadFields, FieldErrorNamesTheItemThatFailed) {
  std::int32_t year = 0;
  std::int32_t month = 0;
  double day = 0.0;
  const std::array items{InItem::of(year), InItem::of(month), InItem::of(day)};
  // 2I2 gives two items and 1X none, so the day is item 2 although it is the fourth field in the
  // record. In "90x1 01.5" the second I2 gets "x1" and fails as item 1.
  const FormatText format("(2I2,1X,F4.1)");
  EXPECT_EQ(read_internal("90x1 01.5", format, items).item, 1);
  EXPECT_EQ(read_internal("9001 0x.5", format, items).item, 2);
  EXPECT_EQ(read_internal("x001 01.5", format, items).item, 0);
  EXPECT_EQ(read_internal("9001 01.5", format, items).item, -1);
  // The month was the item due when the record ran out, but the failure concerns the record, so no
  // item is named.
  EXPECT_EQ(
      read_internal("12", FormatText("(I2)"), std::array{InItem::of(year), InItem::of(month)}).item,
      -1);  // the second record of an internal record
}

}  // namespace
}  // namespace mpeph::fields
