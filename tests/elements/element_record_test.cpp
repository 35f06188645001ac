// Tests of the element-record reader.  The fixtures are the sample element
// lines of the project (Ceres, Vesta in the named layout, Eros, comet Austin);
// expected values are the numbers written in their columns, the elements
// they were made from (their sources: examples/README.md), and hand computations of the perihelion
// passage T = epoch - M / n.
#include "elements/element_record.h"

#include <gtest/gtest.h>

#include <cfenv>
#include <cstddef>
#include <string>

#include "ends/run_end.h"
#include "support/run_end_of.h"
#include "support/sample_lines.h"
#include "time/calendar.h"

namespace mpeph::elements {
namespace {

using testing::with_columns;
// The sample lines of examples/.
const std::string& kCeres = testing::kCeresLine;
const std::string& kVestaNamed = testing::kVestaNamedLine;
const std::string& kEros = testing::kErosLine;
const std::string& kAustinParabolic = testing::kAustinParabolicLine;

double perihelion_jd(const OrbitElements& e) {
  return time::calendar_to_jd(e.orbit.perihelion.year, e.orbit.perihelion.month,
                              e.orbit.perihelion.day);
}

ElementResult accepted(const std::string& line) {
  const ElementResult result = read_element_record(line);
  EXPECT_EQ(result.outcome, RecordOutcome::accepted) << "[" << line << "]";
  return result;
}

ends::RunEnd run_end_of(const std::string& line) {
  const std::optional<ends::RunEnd> end = testing::run_end_of([&] { read_element_record(line); });
  if (!end) ADD_FAILURE() << "no error report for [" << line << "]";
  return end.value_or(ends::RunEnd{});
}

// --- The sample lines ----------------------------------------------------------

TEST(ElementRecordSamples, CeresPackedLineGivesItsWrittenElements) {
  const OrbitElements e = accepted(kCeres).elements;
  EXPECT_EQ(e.name, "00001    ");
  EXPECT_EQ(e.abs_magnitude, 3.32);
  EXPECT_EQ(e.slope, 0.11);
  EXPECT_EQ(e.orbit.arg_perihelion, 71.238647);
  EXPECT_EQ(e.orbit.node, 80.03834);
  EXPECT_EQ(e.orbit.inclination, 10.606514);
  EXPECT_EQ(e.orbit.e, 0.078);
  // The J2000 elements of the source (examples/README.md): the angles of 1950.0 lie within a
  // degree.
  EXPECT_NEAR(e.orbit.arg_perihelion, 71.274, 1.0);
  EXPECT_NEAR(e.orbit.node, 80.702, 1.0);
  EXPECT_NEAR(e.orbit.inclination, 10.607, 0.01);
  EXPECT_EQ(e.orbit.q, (1.0 - 0.078) * 2.7685);
  EXPECT_NEAR(e.orbit.q, 2.552557, 1e-12);
  // T = 2447800.5 - 287.265 / 0.213962312 = 2446457.9037394 = 1986 January 27.4037394.
  EXPECT_NEAR(perihelion_jd(e), 2446457.9037394025, 1e-8);
  EXPECT_EQ(e.orbit.perihelion.year, 1986);
  EXPECT_EQ(e.orbit.perihelion.month, 1);
  EXPECT_NEAR(e.orbit.perihelion.day, 27.4037394025, 1e-8);
}

TEST(ElementRecordSamples, VestaNamedLineFormsMeanMotionFromTheAxis) {
  const OrbitElements e = accepted(kVestaNamed).elements;
  EXPECT_EQ(e.name, "VESTA    ");
  EXPECT_EQ(e.abs_magnitude, 3.16);
  EXPECT_EQ(e.slope, 0.25);  // the named layout carries no G
  EXPECT_EQ(e.orbit.arg_perihelion, 149.94);
  EXPECT_EQ(e.orbit.node, 103.37);
  EXPECT_EQ(e.orbit.inclination, 7.14);
  EXPECT_EQ(e.orbit.e, 0.0906);
  EXPECT_NEAR(e.orbit.node, 104.015, 1.0);
  EXPECT_NEAR(e.orbit.q, 2.14682058, 1e-12);
  // n = 0.01720209895 * 2.3607^-1.5 / (pi/180) = 0.2717333067879 deg/day;
  // T = 2448200.5 - 152.19 / n = 2447640.4287971 = 1989 April 23.9287971.
  EXPECT_NEAR(perihelion_jd(e), 2447640.4287971025, 1e-8);
  EXPECT_EQ(e.orbit.perihelion.year, 1989);
  EXPECT_EQ(e.orbit.perihelion.month, 4);
  EXPECT_NEAR(e.orbit.perihelion.day, 23.9287971025, 1e-8);
}

TEST(ElementRecordSamples, ErosPackedLineWithItsOwnMeanMotion) {
  const OrbitElements e = accepted(kEros).elements;
  EXPECT_EQ(e.name, "00433    ");
  EXPECT_EQ(e.abs_magnitude, 11.16);
  EXPECT_EQ(e.slope, 0.46);
  EXPECT_EQ(e.orbit.e, 0.22258902);
  EXPECT_EQ(e.orbit.q, (1.0 - 0.22258902) * 1.45794);
  // T = 2447892.5 - 172.017914 / 0.55987954 = 1989 February 27.7590639.
  EXPECT_NEAR(perihelion_jd(e), 2447585.2590638516, 1e-8);
  EXPECT_EQ(e.orbit.perihelion.year, 1989);
  EXPECT_EQ(e.orbit.perihelion.month, 2);
  EXPECT_NEAR(e.orbit.perihelion.day, 27.7590638516, 1e-8);
}

// e = 1: the axis field is q, the mean-anomaly field the days from perihelion
// to the epoch, and the mean-motion field (0 here) is not used.
TEST(ElementRecordSamples, ParabolicCometCarriesQAndDaysFromPerihelion) {
  const OrbitElements e = accepted(kAustinParabolic).elements;
  EXPECT_EQ(e.name, "1989 X1  ");
  EXPECT_EQ(e.orbit.e, 1.0);
  EXPECT_EQ(e.orbit.q, 0.349428);
  EXPECT_EQ(e.orbit.arg_perihelion, 61.5709);
  EXPECT_EQ(e.orbit.node, 75.3043);
  EXPECT_EQ(e.orbit.inclination, 58.937);
  // T = 1990 April 9.9138 of the elements published in 1990 (examples/README.md): the epoch
  // April 1.0 plus 8.9138 days.
  EXPECT_NEAR(perihelion_jd(e), 2447982.5 + 8.9138, 1e-8);
  EXPECT_EQ(e.orbit.perihelion.year, 1990);
  EXPECT_EQ(e.orbit.perihelion.month, 4);
  EXPECT_NEAR(e.orbit.perihelion.day, 9.9138, 1e-8);
}

// --- Range tests ----------------------------------------------------------------

struct EditCase {
  const char* what;
  std::size_t column;
  const char* text;
  RecordOutcome outcome;
};

void expect_outcomes(const std::string& base, const EditCase* first, const EditCase* last) {
  for (const EditCase* c = first; c != last; ++c) {
    const std::string line = with_columns(base, c->column, c->text);
    EXPECT_EQ(read_element_record(line).outcome, c->outcome) << c->what << ": [" << line << "]";
  }
}

constexpr RecordOutcome kIn = RecordOutcome::accepted;
constexpr RecordOutcome kOut = RecordOutcome::rejected;

// clang-format off
TEST(ElementRecordRanges, PackedLayoutBoundsAreInclusiveBelowAndExclusiveAbove) {
  const EditCase cases[] = {
      {"w 0",            21, "  0.000000", kIn},  {"w below 0",    21, " -0.000001", kOut},
      {"w below 360",    21, "359.999999", kIn},  {"w 360",        21, "360.000000", kOut},
      {"node 0",         31, "  0.000000", kIn},  {"node below 0", 31, " -0.000001", kOut},
      {"node below 360", 31, "359.999999", kIn},  {"node 360",     31, "360.000000", kOut},
      {"i 0",            41, " 0.000000", kIn},   {"i below 0",    41, "-0.000001", kOut},
      {"i above 180",    41, "190.00000", kIn},   {"i below 360",  41, "359.99999", kIn},
      {"i 360",          41, "360.00000", kOut},
      {"e 0",            50, "0.00000000", kIn},  {"e below 0",    50, "-0.0000001", kOut},
      {"e below 3",      50, "2.99999999", kIn},  {"e 3",          50, "3.00000000", kOut},
      {"a 0",            71, " 0.0000000", kIn},
      {"a of 10 or more, point still in column 73", 71, "12.3456789", kIn},
      {"a below 100",    71, "99.9999999", kIn},  {"a 100",        71, " 1.0000E02", kOut},
      {"month 0",        91, "00", kOut},          {"month 1",      91, "01", kIn},
      {"month 12",       91, "12", kIn},          {"month 13",     91, "13", kOut},
      {"day 0",          93, "00", kOut},          {"day 1",        93, " 1", kIn},
      {"day 31",         93, "31", kIn},          {"day 32",       93, "32", kOut},
      {"day 5 and a blank reads 50", 93, "5 ", kOut},
      {"blank day",      93, "  ", kOut},
  };
  expect_outcomes(kCeres, std::begin(cases), std::end(cases));
}

TEST(ElementRecordRanges, NamedLayoutBoundsAreInclusiveBelowAndExclusiveAbove) {
  const EditCase cases[] = {
      {"w 0",            31, "    0.00", kIn},  {"w below 0",    31, "   -0.01", kOut},
      {"w below 360",    31, "  359.99", kIn},  {"w 360",        31, "  360.00", kOut},
      {"node 0",         39, "   0.00", kIn},   {"node below 0", 39, "  -0.01", kOut},
      {"node below 360", 39, " 359.99", kIn},   {"node 360",     39, " 360.00", kOut},
      {"i 0",            46, "  0.00", kIn},    {"i below 0",    46, " -0.01", kOut},
      {"i above 180",    46, "270.00", kIn},    {"i below 360",  46, "359.99", kIn},
      {"i 360",          46, "360.00", kOut},
      {"e 0",            52, "  0.0000", kIn},  {"e below 0",    52, " -0.0001", kOut},
      {"e below 3",      52, "  2.9999", kIn},  {"e 3",          52, "  3.0000", kOut},
      {"a below 100",    60, "99.9999", kIn},   {"a 100",        60, "100.000", kOut},
      {"month 0",        19, "00", kOut},        {"month 1",      19, "01", kIn},
      {"month 12",       19, "12", kIn},        {"month 13",     19, "13", kOut},
      {"day 0",          21, "00", kOut},        {"day 1",        21, " 1", kIn},
      {"day 31",         21, "31", kIn},        {"day 32",       21, "32", kOut},
      {"day 5 and a blank reads 50", 21, "5 ", kOut},
  };
  expect_outcomes(kVestaNamed, std::begin(cases), std::end(cases));
}
// clang-format on

// The tests of step order: the epoch is tested before T is formed, so a bad
// month rejects the line even with a mean motion of 0.
TEST(ElementRecordRanges, EpochTestComesBeforeTheDivisionByTheMeanMotion) {
  const std::string line = with_columns(with_columns(kCeres, 60, "0.000000000"), 91, "13");
  EXPECT_EQ(read_element_record(line).outcome, RecordOutcome::rejected);
}

// --- Fields as read ---------------------------------------------------------------

TEST(ElementRecordFields, BlankSlopeGivesZeroInThePackedLayout) {
  const ElementResult result = accepted(with_columns(kCeres, 83, "    "));
  EXPECT_EQ(result.elements.slope, 0.0);
}

TEST(ElementRecordFields, FieldWithoutPointTakesItsImpliedDecimals) {
  // "   3160" under F5.2 of columns 6-10: 316 with two implied decimals.
  const ElementResult result = accepted(with_columns(kCeres, 6, "  316"));
  EXPECT_EQ(result.elements.abs_magnitude, 3.16);
}

// With M = 0 the perihelion passage is the epoch itself, which shows the year.
TEST(ElementRecordFields, TwoDigitYearIsCountedFrom1900AndBlankIs1900) {
  const std::string zero_anomaly = with_columns(kCeres, 11, "  0.000000");
  struct YearCase {
    const char* field;
    double epoch_jd;  // 0 h of October 1 of the year
  };
  // 1999 October 1.0 = 2000 January 1.0 (2451544.5) less 92 days;
  // 1900 October 1.0 = 1900 January 1.0 (2415020.5) plus 273 days.
  const YearCase cases[] = {{"99", 2451452.5}, {"  ", 2415293.5}, {"89", 2447800.5}};
  for (const YearCase& c : cases) {
    const ElementResult result = accepted(with_columns(zero_anomaly, 89, c.field));
    EXPECT_NEAR(perihelion_jd(result.elements), c.epoch_jd, 1e-9) << "[" << c.field << "]";
  }
}

TEST(ElementRecordFields, ShortRecordIsCompletedWithBlanksThatCountAsZeros) {
  // A record that ends after column 93: the epoch day "1" and the blank of
  // column 94 read as 10, so T moves 9 days later than Ceres' own.
  const std::string line = with_columns(kCeres, 93, "1").substr(0, 93);
  const ElementResult result = accepted(line);
  EXPECT_NEAR(perihelion_jd(result.elements), 2446457.9037394025 + 9.0, 1e-8);
}

// --- Layout detection ---------------------------------------------------------------

TEST(ElementRecordLayout, PointInColumn73SelectsThePackedLayout) {
  // A named line carrying further text with a point in column 73 is read as
  // packed: its columns 41-49 ("03.37  7.") hold two points, a field error.
  const std::string long_named = with_columns(kVestaNamed, 67, "      .5 more text");
  const ends::RunEnd end = run_end_of(long_named);
  EXPECT_EQ(end.code, 1236);
  // Without the point the same line is a valid named line.
  const std::string without_point = with_columns(long_named, 73, "x");
  EXPECT_EQ(accepted(without_point).elements.name, "VESTA    ");
}

// --- Orbits with e >= 1 ----------------------------------------------------------

// clang-format off
TEST(ElementRecordOpenOrbits, AxisFieldIsQAndMustLieStrictlyBetween0And100) {
  const std::string hyperbola = with_columns(kAustinParabolic, 50, "1.50000000");
  const EditCase cases[] = {
      {"q 0",          71, " 0.0000000", kOut}, {"q above 0", 71, " 0.0000001", kIn},
      {"q below 100",  71, "99.9999999", kIn},  {"q 100",     71, " 1.0000E02", kOut},
      {"q below 0",    71, "-0.3494280", kOut},
  };
  expect_outcomes(hyperbola, std::begin(cases), std::end(cases));
}
// clang-format on

TEST(ElementRecordOpenOrbits, HyperbolaTakesTDaysFromTheMeanAnomalyField) {
  // Epoch 1990 April 1.0 (2447982.5), perihelion 20.5 days after the epoch.
  const std::string line =
      with_columns(with_columns(kAustinParabolic, 50, "1.20000000"), 11, "-20.500000");
  const OrbitElements e = accepted(line).elements;
  EXPECT_EQ(e.orbit.q, 0.349428);  // not (1 - e) a
  EXPECT_NEAR(perihelion_jd(e), 2447982.5 + 20.5, 1e-9);
  EXPECT_EQ(e.orbit.perihelion.month, 4);
  EXPECT_NEAR(e.orbit.perihelion.day, 21.5, 1e-9);
}

TEST(ElementRecordOpenOrbits, NamedLayoutFormsNoMeanMotionForAnOpenOrbit) {
  // e = 1.2, q = 0.5 AU, perihelion 10 days after the epoch 1990 November 5.0.
  std::string line = with_columns(kVestaNamed, 52, "  1.2000");
  line = with_columns(line, 60, " 0.5000");
  line = with_columns(line, 23, "  -10.00");
  const OrbitElements e = accepted(line).elements;
  EXPECT_EQ(e.orbit.q, 0.5);
  EXPECT_NEAR(perihelion_jd(e), 2448200.5 + 10.0, 1e-9);
  // q = 0 is rejected by the range test, not by a power of zero.
  EXPECT_EQ(read_element_record(with_columns(line, 60, " 0.0000")).outcome,
            RecordOutcome::rejected);
}

// --- Ellipses in perihelion form ---------------------------------------------------

// An ellipse whose axis field reads below 0: the field is -q, the mean-anomaly
// field the days from perihelion passage to the epoch.  The expected values
// are the field's own digits: q is the number without its sign, and T the
// epoch's Julian Date (1989 October 1.0 = 2447800.5 for the Ceres line,
// 1990 November 5.0 = 2448200.5 for the Vesta line) less those days.
struct PerihelionFormCase {
  const char* what;
  std::string line;
  double q;           // AU
  double passage_jd;  // T
};

// Hale-Bopp-like eccentricity on the sample lines.
const std::string kLongPacked = with_columns(kCeres, 50, "0.99500000");
const std::string kLongNamed = with_columns(kVestaNamed, 52, "  0.9950");

TEST(ElementRecordPerihelionForm, NegativeAxisFieldIsMinusQAndTheDaysFromPerihelion) {
  const PerihelionFormCase cases[] = {
      {"packed, smallest negative field", with_columns(kLongPacked, 71, "-0.0000001"), 1e-7,
       2447800.5 - 287.265},
      {"packed, largest q the point in column 73 allows",
       with_columns(kLongPacked, 71, "-9.9999999"), 9.9999999, 2447800.5 - 287.265},
      {"packed, Hale-Bopp's q, perihelion 200.5 days after the epoch",
       with_columns(with_columns(kLongPacked, 71, "-0.9141000"), 11, "-200.50000"), 0.9141,
       2447800.5 + 200.5},
      // The mean-motion field is not read: a zero there divides nothing.
      {"packed, zero mean motion",
       with_columns(with_columns(kLongPacked, 71, "-0.9141000"), 60, "0.000000000"), 0.9141,
       2447800.5 - 287.265},
      {"packed, a circle", with_columns(with_columns(kCeres, 50, "0.00000000"), 71, "-2.5000000"),
       2.5, 2447800.5 - 287.265},
      {"named, smallest negative field", with_columns(kLongNamed, 60, "-0.0001"), 0.0001,
       2448200.5 - 152.19},
      {"named, largest q below 100", with_columns(kLongNamed, 60, "-99.999"), 99.999,
       2448200.5 - 152.19},
      {"named, days before perihelion",
       with_columns(with_columns(kLongNamed, 60, "-0.9141"), 23, " -365.25"), 0.9141,
       2448200.5 + 365.25},
  };
  for (const PerihelionFormCase& c : cases) {
    const OrbitElements e = accepted(c.line).elements;
    EXPECT_EQ(e.orbit.q, c.q) << c.what;
    EXPECT_NEAR(perihelion_jd(e), c.passage_jd, 1e-8) << c.what;
    EXPECT_LT(e.orbit.e, 1.0) << c.what;
  }
}

// clang-format off
TEST(ElementRecordPerihelionForm, RangeTestIsOnQAndMinusZeroIsNotBelowZero) {
  const std::string hyperbola_packed = with_columns(kCeres, 50, "1.50000000");
  const std::string hyperbola_named = with_columns(kVestaNamed, 52, "  1.5000");
  const EditCase packed[] = {
      {"-9.9999999",                  71, "-9.9999999", kIn},
      {"-0.0000001",                  71, "-0.0000001", kIn},
  };
  expect_outcomes(kLongPacked, std::begin(packed), std::end(packed));
  const EditCase named[] = {
      {"-99.999",                     60, "-99.999", kIn},
      {"q of 100",                    60, "-100.00", kOut},
      {"q above 100",                 60, "-150.00", kOut},
  };
  expect_outcomes(kLongNamed, std::begin(named), std::end(named));
  // With e >= 1 a negative field stays out of range.
  const EditCase open_packed[] = {{"e 1.5, -0.9141", 71, "-0.9141000", kOut}};
  expect_outcomes(hyperbola_packed, std::begin(open_packed), std::end(open_packed));
  const EditCase open_named[] = {{"e 1.5, -0.9141", 60, "-0.9141", kOut}};
  expect_outcomes(hyperbola_named, std::begin(open_named), std::end(open_named));
}
// clang-format on

// A field of -0.0 is a zero axis: the packed line keeps T = epoch - M / n
// (Ceres' 1986 January 27.4037394) and q = (1 - e) 0.
TEST(ElementRecordPerihelionForm, MinusZeroAxisKeepsTheMeanAnomalyForm) {
  const OrbitElements e = accepted(with_columns(kLongPacked, 71, "-0.0000000")).elements;
  EXPECT_NEAR(perihelion_jd(e), 2446457.9037394025, 1e-8);
  EXPECT_EQ(e.orbit.q, 0.0);
}

// --- Error reports -------------------------------------------------------------------

TEST(ElementRecordErrors, NonNumericFieldEndsWithTheInternalRecordReport) {
  const ends::RunEnd end = run_end_of(with_columns(kCeres, 6, " 3.3x"));
  EXPECT_EQ(end.kind, ends::EndKind::error_report);
  EXPECT_EQ(end.code, 1236);
  EXPECT_EQ(end.error_class, 0);
  EXPECT_EQ(end.message, "Operation error in runtime");
  EXPECT_EQ(run_end_of(with_columns(kVestaNamed, 23, "  1x2.19")).code, 1236);
}

TEST(ElementRecordErrors, ZeroMeanMotionGivesTheDivisionReportBeforeAnyRangeTest) {
  const std::string zero_n = with_columns(kCeres, 60, "0.000000000");
  ends::RunEnd end = run_end_of(zero_n);
  EXPECT_EQ(end.kind, ends::EndKind::error_report);
  EXPECT_EQ(end.code, 2100);  // 287.265 / 0
  EXPECT_EQ(end.error_class, 0);
  // 0 / 0 is the indefinite result; a rejected angle does not come first.
  const std::string zero_over_zero =
      with_columns(with_columns(zero_n, 11, "  0.000000"), 21, "400.000000");
  EXPECT_EQ(run_end_of(zero_over_zero).code, 2136);
}

// An axis below 0 is the perihelion form, which forms no power; a minus
// zero is not below 0 and is a zero axis.
TEST(ElementRecordErrors, NamedAxisOfZeroGivesThePowerReport) {
  EXPECT_EQ(run_end_of(with_columns(kVestaNamed, 60, " 0.0000")).code, 2134);
  EXPECT_EQ(run_end_of(with_columns(kVestaNamed, 60, "-0.0000")).code, 2134);
  // The mean motion is formed before the epoch is tested.
  const std::string bad_month = with_columns(kVestaNamed, 19, "13");
  EXPECT_EQ(run_end_of(with_columns(bad_month, 60, " 0.0000")).code, 2134);
}

// a^(-3/2) of a tiny axis overflows (1e-300^-1.5 = 1e450, and the least
// subnormal gives more still): that failure of the mean motion is reported
// before the epoch test that would reject the line.
TEST(ElementRecordErrors, OverflowOfTheMeanMotionComesBeforeTheEpochTests) {
  EXPECT_EQ(run_end_of(with_columns(kVestaNamed, 60, "1.E-300")).code, 2101);
  const std::string bad_month = with_columns(kVestaNamed, 19, "13");
  EXPECT_EQ(run_end_of(with_columns(bad_month, 60, "1.E-300")).code, 2101);
  EXPECT_EQ(run_end_of(with_columns(bad_month, 60, "5.E-324")).code, 2101);
  const std::string bad_day = with_columns(kVestaNamed, 21, "40");
  EXPECT_EQ(run_end_of(with_columns(bad_day, 60, "1.E-300")).code, 2101);
}

// M / n of 1e12 days puts T some 2.7e9 years back: its year does not fit 32
// bits, and the conversion is reported as an invalid operation.
TEST(ElementRecordErrors, PerihelionYearBeyond32BitsGivesTheIndefiniteReport) {
  const std::string line = with_columns(with_columns(kCeres, 11, "999.999999"), 60, "0.000000001");
  EXPECT_EQ(run_end_of(line).code, 2136);
}

// A division by zero of an earlier step must not be reported by this one.
TEST(ElementRecordErrors, StaleFloatingPointFlagsAreClearedAtTheStart) {
  std::feraiseexcept(FE_DIVBYZERO | FE_INVALID);
  const ElementResult result = read_element_record(kCeres);
  EXPECT_EQ(result.outcome, RecordOutcome::accepted);
  std::feclearexcept(FE_ALL_EXCEPT);
}

// --- The words of a line that ends the run ------------------------------------------

// The field, its columns and text for the line on standard error, and the
// hint of what the line looks like.
TEST(ElementRecordWords, EndsNameTheFieldItsColumnsAndText) {
  struct Case {
    const char* what;
    std::string line;
    std::string words;  // the cause's what
  };
  const Case cases[] = {
      {"packed field not a number", with_columns(kCeres, 41, "10.6x6514"),
       "columns 41-49 (the inclination, packed layout) \"10.6x6514\" is not a number"},
      {"named field not a number", with_columns(kVestaNamed, 11, " 3.1x"),
       "columns 11-15 (H, the absolute magnitude, named layout) \" 3.1x\" is not a number"},
      {"packed month 13", with_columns(kCeres, 91, "13"),
       "columns 91-92 (the epoch month, packed layout) \"13\" reads as 13, outside 1 to 12"},
      {"packed day 0", with_columns(kCeres, 93, " 0"),
       "columns 93-94 (the epoch day, packed layout) \" 0\" reads as 0, outside 1 to below 32"},
      {"named node 360", with_columns(kVestaNamed, 39, " 360.00"),
       "columns 39-45 (the longitude of the ascending node, named layout) \" 360.00\" reads as "
       "360, outside 0 to below 360"},
      {"packed e 3", with_columns(kCeres, 50, "3.00000000"),
       "columns 50-59 (e, the eccentricity, packed layout) \"3.00000000\" reads as 3, outside 0 "
       "to below 3"},
      {"packed a 100", with_columns(kCeres, 71, " 1.0000E02"),
       "columns 71-80 (a, the semimajor axis (q, the perihelion distance, when e >= 1), packed "
       "layout) \" 1.0000E02\" reads as 100, outside 0 to below 100"},
  };
  for (const Case& c : cases) {
    ElementResult result;
    const std::optional<ends::RunEnd> end =
        testing::run_end_of([&] { result = read_element_record(c.line); });
    EXPECT_EQ(end ? end->cause.what : result.rejection.what, c.words) << c.what;
  }
}

TEST(ElementRecordWords, HintSaysWhatTheLineLooksLike) {
  const std::string mpcorb =
      "01566   16.53  0.15 K25BL 153.07893   31.43821   87.95243   22.80320  0.8270057  "
      "0.88054806   1.0780378";
  const std::string catalogue =
      "the line looks like a line of an MPC catalogue (MPCORB.DAT or CometEls.txt): convert it "
      "with mpeph-els";
  EXPECT_EQ(run_end_of(mpcorb).cause.hint, catalogue);
  // Its report is rejected input, as a comet line's "Input wrong" is; a line
  // that merely breaks a field is not.
  EXPECT_TRUE(run_end_of(mpcorb).input_rejected);
  EXPECT_FALSE(run_end_of("").input_rejected);
  EXPECT_FALSE(run_end_of(with_columns(kCeres, 8, "x")).input_rejected);
  EXPECT_EQ(run_end_of("").cause.hint,
            "the line is blank: the element line must be the first line of the file");
  // Vesta's argument of perihelion one column to the right: its point in column 37.
  const std::string shifted = "VESTA      3.16 901105  152.19   149.94 103.37  7.14  0.0906 2.3607";
  const ElementResult result = read_element_record(shifted);
  EXPECT_EQ(result.outcome, RecordOutcome::rejected);
  EXPECT_EQ(result.rejection.hint,
            "the line looks like a named-layout line with its columns shifted: the point of the "
            "argument of perihelion stands in column 37, where the layout has it in column 36 "
            "(columns 31-38)");
  // A line as it should be gets no hint, even when a value is out of range.
  EXPECT_EQ(read_element_record(with_columns(kCeres, 91, "13")).rejection.hint, "");
}

}  // namespace
}  // namespace mpeph::elements
