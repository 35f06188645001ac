#include "text/date_text.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace mpeph::text {
namespace {

TEST(DateText, EachFormGivesTheJulianDateOfItsInstant) {
  struct Case {
    const char* text;
    double jd;
  };
  for (const Case& c : std::vector<Case>{
           {"2000-01-01", 2451544.5},
           {"2000-01-01.5", 2451545.0},
           {"2000-01-01T12:00", 2451545.0},
           {"2000-01-01T18:00:00", 2451545.25},
           {"2000-01-01T00:00:36", 2451544.5 + 36.0 / 86400.0},
           {"2029-04-13.75", 2462240.25},
           {"1989-10-01", 2447800.5},
           {"2024-02-29", 2460369.5},  // a Gregorian leap day
           {"2000-02-29", 2451603.5},  // a century year divisible by 400
           {"1500-02-29", 2268991.5},  // a Julian leap day (1500 is not Gregorian leap)
           {"1582-10-04", 2299159.5},  // the last Julian day
           {"1582-10-15", 2299160.5},  // the first Gregorian day
           {"3500-06-30", 2999588.5},  // beyond the dialogue's years
           {"0000-03-01", 1721117.5},  // year 0 (1 B.C.)
           {"2000-01-01.000000000001", 2451544.5 + 1e-12},
           {"2000-01-01.9999999999999999", 2451545.5}}) {  // the last double below 1
    const std::optional<double> jd = parse_date(c.text);
    ASSERT_TRUE(jd.has_value()) << c.text;
    EXPECT_NEAR(*jd, c.jd, 1e-9) << c.text;
  }
}

TEST(DateText, TextsThatAreNoDateOfTheCalendarAreRefused) {
  for (const char* text :
       {"", "2025", "2025-01", "2025-1-01", "2025-01-1", "25-01-01", "+2025-01-01", "-2025-01-01",
        "12025-01-01", "2025/01/01", "2025-01-01 ", " 2025-01-01", "2025-00-10", "2025-13-01",
        "2025-01-00", "2025-01-32", "2025-04-31", "2023-02-29", "1900-02-29", "2100-02-29",
        "1582-10-05", "1582-10-10", "1582-10-14", "2025-01-01.", "2025-01-01.5x", "2025-01-01.-5",
        "2025-01-01.5.5", "2025-01-01T", "2025-01-01T12", "2025-01-01T1200", "2025-01-01T12:0",
        "2025-01-01T24:00", "2025-01-01T12:60", "2025-01-01T12:00:60", "2025-01-01T12:00:5",
        "2025-01-01T12:00:00.5", "2025-01-01t12:00", "2025-01-01 12:00", "2025-01-01T12-00",
        "2025-01-01T12:00Z", "2025-01-01T+1:00", "２025-01-01",
        // A fraction that reads as a whole day is no time of that day.
        "2000-01-01.99999999999999999", "2000-01-01.9999999999999999999999"}) {
    EXPECT_FALSE(parse_date(text).has_value()) << text;
  }
}

}  // namespace
}  // namespace mpeph::text
