/*
 * Checks how a geocentric place becomes a row of the ephemeris table and how that row looks in
 * print. Most tests build a place with row_at, pass it through observables_from_place, and read
 * either the row's fields or fixed columns of the printed record. The case tables push right
 * ascension, declination and date over their rounding limits, where a value has to carry into the
 * next unit. The failure tests depend on the floating-point flags, which stay raised until
 * cleared, so they must be cleared before a calculation and checked after it.
 */
#include "driver/observables.h"

#include <gtest/gtest.h>

#include <cfenv>
#include <cmath>
#include <cstdint>
#include <string>

#include "astro/aspect.h"
#include "astro/geocentric.h"
#include "astro/magnitude.h"
#include "checked/checked_math.h"
#include "ends/run_end.h"
#include "support/run_end_of.h"
#include "table/table.h"

namespace mpeph::driver {
namespace {

using table::EphemerisRow;
using table::make_print_record;
using table::PrintRecord;
using table::RowForm;

constexpr double kSlope = 0.15;
constexpr double kAbsMagnitude = 7.0;
// The middle of a month is far from any month end, so the date carry cannot disturb tests that
// vary only the place.
const time::CalendarDate kMidMonth{1989, 10, 15.5};

// The Sun at 1 AU on the x axis and the object 1 AU from both: an equilateral
// triangle, so that right ascension, declination and date can be varied alone.
EphemerisRow row_at(double ra_hours, double dec_degrees, time::CalendarDate date = kMidMonth) {
  const astro::GeocentricPlace place{ra_hours, dec_degrees, 1.0, 1.0};
  return observables_from_place(place, astro::Vector3{1.0, 0.0, 0.0}, date, kAbsMagnitude, kSlope);
}

// Returns the whole record with its blanks, so a column number always means the same position.
// Expected texts therefore have to include their trailing blanks.
std::string printed(const EphemerisRow& row) {
  PrintRecord out{};
  make_print_record(row, RowForm::full, out);
  return std::string(out.begin(), out.end());
}

// Columns count from 1 and both ends are included: 15 to 33 becomes substr(14, 19).
std::string columns(const std::string& line, std::size_t first, std::size_t last) {
  return line.substr(first - 1, last - first + 1);
}

// The arithmetic report code of a run end thrown by f, or 0 if none.
template <typename F>
int report_code(F f) {
  const std::optional<ends::RunEnd> end = testing::run_end_of(f);
  if (!end) return 0;
  // A non-fatal check, so the code is still returned and compared when the run ended in another
  // way.
  EXPECT_EQ(end->kind, ends::EndKind::error_report);
  return end->code;
}

// The century years tell the two rules apart: 1900 is divisible by 4 but not by 400, so it is no
// leap year, while 1500 falls under the Julian rule and is one. Year 0 and negative years follow
// the same count of four, so -4 is a leap year and -3 is not.
TEST(LeapYear, GregorianRuleFrom1583JulianBefore) {
  struct Case {
    std::int32_t year;
    bool leap;
  };
  for (const Case c :
       {Case{1990, false}, Case{1992, true}, Case{1900, false}, Case{2000, true}, Case{2100, false},
        Case{1700, false}, Case{1600, true}, Case{1584, true}, Case{1582, false}, Case{1500, true},
        Case{1100, true}, Case{0, true}, Case{-4, true}, Case{-3, false}}) {
    EXPECT_EQ(time::is_leap_year(c.year), c.leap) << c.year;
  }
}

// Right ascension and declination as the table prints them (columns 15-33).
struct PlaceCase {
  const char* what;
  double ra_hours;
  double dec_degrees;
  const char* expected;  // columns 15 to 33
  table::RaPrecision precision;
};

constexpr auto kHundredths = table::RaPrecision::hundredths;
constexpr auto kTenths = table::RaPrecision::tenths;
constexpr auto kWhole = table::RaPrecision::whole_minutes;

// Each text is the result after rounding and carrying. At tenths, 34.549 minutes plus 0.05 is
// 34.599, which rounds to 34.60 and shows 34.6, although 34.549 rounded directly would show 34.5.
// At whole minutes, 59.6 plus 0.5 passes 60 and moves into the next hour. The precision follows
// the declination after its own carry: 69.9995 degrees is 69 degrees 59.97 minutes, which rounds
// to 70 degrees and so gets tenths.
const PlaceCase kPlaceCases[] = {
    {"plain place", 5.0 + 34.56 / 60.0, 30.0, "05 34.56   +30 00.0", kHundredths},
    {"single-digit minutes", 5.0 + 7.25 / 60.0, 0.5, "05 07.25   +00 30.0", kHundredths},
    {"23h 59.996m carries into 24h, which is 0h", 23.0 + 59.996 / 60.0, 10.0, "00 00.00   +10 00.0",
     kHundredths},
    {"minus half a degree keeps its sign in the minutes", 5.0, -0.5, "05 00.00   -00 30.0",
     kHundredths},
    {"minus five degrees 3.4 minutes", 5.0, -(5.0 + 3.4 / 60.0), "05 00.00   -05 03.4",
     kHundredths},
    {"-0.9995 degrees carries to -1 degree", 5.0, -0.9995, "05 00.00   -01 00.0", kHundredths},
    {"72 degrees shows tenths of a minute", 5.0 + 34.56 / 60.0, 72.0, "05 34.6    +72 00.0",
     kTenths},
    {"-72 degrees shows tenths too", 5.0 + 34.56 / 60.0, -72.0, "05 34.6    -72 00.0", kTenths},
    {"tenths come from the minutes plus 0.05 rounded to two decimals", 5.0 + 34.549 / 60.0, 72.0,
     "05 34.6    +72 00.0", kTenths},
    {"86 degrees shows whole minutes", 5.0 + 34.56 / 60.0, 86.0, "05 35      +86 00.0", kWhole},
    {"69.9995 degrees carries into 70 and shows tenths", 5.0 + 34.56 / 60.0, 69.9995,
     "05 34.6    +70 00.0", kTenths},
    {"59.947 minutes at 75 degrees carry into the next hour", 5.0 + 59.947 / 60.0, 75.0,
     "06 00.0    +75 00.0", kTenths},
    {"59.6 minutes at 86 degrees carry into the next hour", 5.0 + 59.6 / 60.0, 86.0,
     "06 00      +86 00.0", kWhole},
    {"23h 59.6m at 86 degrees carries to 0h", 23.0 + 59.6 / 60.0, 86.0, "00 00      +86 00.0",
     kWhole},
    {"69 degrees keeps hundredths", 5.0 + 34.56 / 60.0, 69.5, "05 34.56   +69 30.0", kHundredths},
};

TEST(ObservablesPlace, RightAscensionAndDeclinationPrintWithTheirCarriesAndPrecision) {
  for (const PlaceCase& c : kPlaceCases) {
    const EphemerisRow row = row_at(c.ra_hours, c.dec_degrees);
    EXPECT_EQ(columns(printed(row), 15, 33), c.expected) << c.what;
    EXPECT_EQ(row.ra_precision, c.precision) << c.what;
  }
}

// The added twentieth is the float nearest to 0.05 widened to double, about 7.5e-10 above the
// double 0.05. The comparison is exact, so adding a double 0.05 would fail here. One half is exact
// in both types, and 5.5 hours gives exactly 30 minutes, so no other rounding enters.
TEST(ObservablesPlace, RightAscensionPrecisionAddsTheSinglePrecisionTwentieth) {
  const EphemerisRow tenths = row_at(5.5, 72.0);
  EXPECT_EQ(tenths.ra_minutes, 30.0 + 0.05000000074505806);
  const EphemerisRow whole = row_at(5.5, 86.0);
  EXPECT_EQ(whole.ra_minutes, 30.5);
}

TEST(ObservablesPlace, SouthernDeclinationNearZeroKeepsMinusZeroDegrees) {
  const EphemerisRow half = row_at(5.0, -0.5);
  EXPECT_EQ(half.dec_degrees, 0.0);
  // Zero and minus zero compare equal, so only the sign bit shows that the minus sign survived for
  // the printed "-00".
  EXPECT_TRUE(std::signbit(half.dec_degrees));
  EXPECT_EQ(half.dec_minutes, -30.0);

  // 0.9995 degrees is 59.97 minutes, which rounds to 60.0: the degree becomes -1 and the minutes
  // become a zero that keeps its sign.
  const EphemerisRow carried = row_at(5.0, -0.9995);
  EXPECT_EQ(carried.dec_degrees, -1.0);
  EXPECT_EQ(carried.dec_minutes, 0.0);
  EXPECT_TRUE(std::signbit(carried.dec_minutes));
}

// The date column after the move of a day that would print past its month.
struct DateCase {
  time::CalendarDate date;
  const char* expected;  // columns 1 to 13
};

const DateCase kDateCases[] = {
    {{1989, 10, 31.996}, "1989 11 01   "},
    {{1990, 2, 28.996}, "1990 03 01   "},
    {{1992, 2, 28.996}, "1992 02 29   "},
    {{1992, 2, 29.996}, "1992 03 01   "},
    {{1990, 4, 30.996}, "1990 05 01   "},
    {{1990, 6, 30.996}, "1990 07 01   "},
    {{1990, 9, 30.996}, "1990 10 01   "},
    {{1990, 11, 30.996}, "1990 12 01   "},
    {{1989, 12, 31.996}, "1990 01 01   "},
    {{1990, 1, 31.996}, "1990 02 01   "},
    {{1900, 2, 28.996}, "1900 03 01   "},
    {{2000, 2, 28.996}, "2000 02 29   "},
    {{1500, 2, 28.996}, "1500 02 29   "},
    {{1985, 2, 28.99999999986267}, "1985 03 01   "},
    {{1984, 12, 31.99999999989359}, "1985 01 01   "},
    {{1989, 10, 30.99999999990359}, "1989 10 31   "},
    {{1990, 1, 31.994}, "1990 01 31.99"},
    {{1990, 4, 30.994}, "1990 04 30.99"},
    {{1990, 3, 10.5}, "1990 03 10.50"},
};

TEST(ObservablesDate, DayThatWouldPrintPastItsMonthMovesIntoTheNextMonth) {
  for (const DateCase& c : kDateCases) {
    const EphemerisRow row = row_at(5.0, 10.0, c.date);
    EXPECT_EQ(columns(printed(row), 1, 13), c.expected)
        << c.date.year << " " << c.date.month << " " << c.date.day;
  }
}

// The moved day has the month's length taken off: 31.996 - 31 = 0.996, below 1, and only its
// printing rounds it up to 01. The tolerance allows for the subtraction's rounding error.
TEST(ObservablesDate, MovedDayIsTheFractionBeforeTheFirstOfTheNextMonth) {
  const EphemerisRow row = row_at(5.0, 10.0, {1989, 12, 31.996});
  EXPECT_EQ(row.year, 1990);
  EXPECT_EQ(row.month, 1);
  EXPECT_NEAR(row.day, 0.996, 1e-12);
}

TEST(ObservablesRow, CarriesTheDistancesTheAnglesAndTheMagnitudeOfThePlace) {
  // Sides of three different lengths, so that no two angles agree and a
  // swapped field shows.
  checked::clear_float_flags();
  const astro::Vector3 sun{0.0, 1.0, 0.0};
  // The sides are 1, 1.5 and the square root of 3.25. As 1 + 2.25 = 3.25, the angle between the
  // Sun and the object is a right angle, which gives the elongation of 90 degrees expected below.
  const astro::GeocentricPlace place{5.0, 10.0, 1.5, std::sqrt(3.25)};
  const EphemerisRow row = observables_from_place(place, sun, kMidMonth, kAbsMagnitude, kSlope);
  EXPECT_NO_THROW(checked::check_float_flags());
  const astro::Aspect aspect = astro::aspect_of(sun, place.delta, place.r);
  EXPECT_EQ(row.delta, place.delta);
  EXPECT_EQ(row.r, place.r);
  EXPECT_EQ(row.elongation, aspect.elongation);
  EXPECT_EQ(row.phase_angle, aspect.phase_angle);
  EXPECT_NEAR(row.elongation, 90.0, 1e-9);
  EXPECT_EQ(row.magnitude, astro::visual_magnitude(place.delta, place.r, kAbsMagnitude, kSlope,
                                                   aspect.phase_angle));
}

TEST(ObservablesMagnitude, PhaseTermMakesTheObjectFainterAwayFromOpposition) {
  // Equilateral triangle of 1 AU sides: 5 log10 terms vanish, so V - H is
  // the phase term at 60 degrees, which is positive for G in 0..1.
  const EphemerisRow row = row_at(5.0, 10.0);
  EXPECT_GT(row.magnitude, kAbsMagnitude);
}

// A zero distance: the run ends with the arithmetic report of the first
// operation that fails.
struct ZeroCase {
  const char* what;
  astro::Vector3 sun;
  double delta;
  double r;
  int code;
};

// One length at a time is zero, so each case isolates one failing division. The expected codes
// keep a non-zero number over zero apart from zero over zero.
const ZeroCase kZeroCases[] = {
    {"zero delta divides a non-zero number by zero",
     {1.0, 0.0, 0.0},
     0.0,
     2.0,
     checked::kDivideByZero},
    {"zero Sun distance divides a non-zero number by zero",
     {0.0, 0.0, 0.0},
     1.0,
     2.0,
     checked::kDivideByZero},
    {"zero r divides zero by zero", {1.0, 0.0, 0.0}, 1.0, 0.0, checked::kIndefinite},
};

TEST(ObservablesFailure, ZeroDistanceEndsTheRunWithTheArithmeticReport) {
  for (const ZeroCase& c : kZeroCases) {
    const astro::GeocentricPlace place{5.0, 10.0, c.delta, c.r};
    // As the row's numeric step does it: flags cleared before, checked after.
    const int code = report_code([&] {
      checked::clear_float_flags();
      observables_from_place(place, c.sun, kMidMonth, kAbsMagnitude, kSlope);
      checked::check_float_flags();
    });
    EXPECT_EQ(code, c.code) << c.what;
  }
}

TEST(ComputeObservables, FlagsRaisedBeforeTheRowDoNotEndIt) {
  elements::OrbitElements elements;
  elements.abs_magnitude = 3.3;
  elements.slope = 0.12;
  const astro::OrbitGeometry orbit =
      astro::orbit_geometry({73.0, 80.0, 10.6, 2.55, 0.08, {1989, 10, 1.0}});
  // Leaves both flags raised as if by earlier work. The row has to start from cleared flags, or
  // its own check would report these and report_code would not return 0.
  std::feraiseexcept(FE_DIVBYZERO | FE_INVALID);
  // Declared outside the lambda so that the computed row can still be read after report_code
  // returns.
  EphemerisRow row;
  EXPECT_EQ(report_code([&] { row = compute_observables(2447800.5, elements, orbit); }), 0);
  // The table date 1989 October 1.0 is shown as the first of October.
  EXPECT_EQ(columns(printed(row), 1, 13), "1989 10 01   ");
  EXPECT_GT(row.delta, 0.0);
  EXPECT_GE(row.elongation, 0.0);
  EXPECT_LE(row.elongation, 180.0);
}

}  // namespace
}  // namespace mpeph::driver
