// Golden runs: complete console and EPH.OUT bytes of the sample objects, for
// the default dialogue and for a typed span.  The fixtures themselves are
// checked here against relations that do not come from mpeph: the calendar
// dates of the rows, the step, the orbit's distance bounds, the Earth's
// distance from the Sun, the cosine rule and the magnitude law.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "support/hg_magnitude.h"
#include "support/run_mpeph.h"

namespace mpeph::testing {
namespace {

struct GoldenCase {
  const char* name;      // fixture base name in tests/e2e/golden
  const char* elements;  // sample file in examples/
  // Independent values of the object (from the published elements).
  double q;         // perihelion distance, AU
  double aphelion;  // AU; infinity for an open orbit
  double h;         // absolute magnitude
  double g;         // slope parameter
  // The table the answers ask for.
  double start_jd;
  double step;
  int rows;
};

constexpr double kOpen = INFINITY;

// a(1 - e) and a(1 + e) from the published a and e of each object.
const GoldenCase kCases[] = {
    {"ceres_default", "01_ceres", 2.7685 * (1 - 0.0780), 2.7685 * (1 + 0.0780), 3.32, 0.11,
     2447800.5, 10.0, 17},
    {"ceres_span", "01_ceres", 2.7685 * (1 - 0.0780), 2.7685 * (1 + 0.0780), 3.32, 0.11, 2447892.5,
     5.25, 9},
    {"vesta_default", "04_vesta_named", 2.3607 * (1 - 0.0906), 2.3607 * (1 + 0.0906), 3.16, 0.25,
     2447800.5, 10.0, 17},
    {"vesta_span", "04_vesta_named", 2.3607 * (1 - 0.0906), 2.3607 * (1 + 0.0906), 3.16, 0.25,
     2448196.5, 7.0, 11},
    {"eros_default", "06_eros", 1.45794 * (1 - 0.22258902), 1.45794 * (1 + 0.22258902), 11.16, 0.46,
     2447800.5, 10.0, 17},
    {"eros_span", "06_eros", 1.45794 * (1 - 0.22258902), 1.45794 * (1 + 0.22258902), 11.16, 0.46,
     2447892.5, 4.5, 14},
    {"austin_default", "16_austin_parabolic", 0.349428, kOpen, 6.00, 0.15, 2447800.5, 10.0, 17},
    {"austin_span", "16_austin_parabolic", 0.349428, kOpen, 6.00, 0.15, 2447970.5, 2.5, 25},
};

std::string golden(const std::string& file) { return read_source_file("tests/e2e/golden/" + file); }

TEST(Golden, RunsReproduceTheConsoleAndTableBytes) {
  for (const GoldenCase& c : kCases) {
    const RunOutput out = run_mpeph(
        {.els_in = sample_file(c.elements), .answers = golden(std::string(c.name) + ".answers")});
    EXPECT_EQ(out.exit_status, 0) << c.name;
    EXPECT_EQ(out.console, golden(std::string(c.name) + ".console")) << c.name;
    EXPECT_EQ(out.eph_out, golden(std::string(c.name) + ".EPH.OUT")) << c.name;
  }
}

// Julian Date of a Gregorian calendar date at 0h, by the integer day count of
// Fliegel and Van Flandern, plus the day's fraction.
double julian_date(int year, int month, double day) {
  const int whole = static_cast<int>(day);
  const long a = (14 - month) / 12;
  const long y = year + 4800 - a;
  const long m = month + 12 * a - 3;
  const long jdn = whole + (153 * m + 2) / 5 + 365 * y + y / 4 - y / 100 + y / 400 - 32045;
  return static_cast<double>(jdn) - 0.5 + (day - whole);
}

// The Earth's distance from the Sun by the two-term expansion of its orbit.
double earth_sun_distance(double jd) {
  const double pi = std::acos(-1.0);
  const double mean_anomaly = (357.5291 + 0.98560028 * (jd - 2451545.0)) * pi / 180.0;
  return 1.00014 - 0.01671 * std::cos(mean_anomaly) - 0.00014 * std::cos(2 * mean_anomaly);
}

std::vector<std::string> lines_of(const std::string& file) {
  EXPECT_TRUE(file.ends_with("\r\n\x1a"));  // one Ctrl-Z after the last line end
  return crlf_lines(file);
}

double number(const std::string& row, std::size_t first_column, std::size_t width) {
  return std::stod(row.substr(first_column - 1, width));
}

TEST(Golden, FixtureRowsAgreeWithTheCalendarTheOrbitAndTheSun) {
  for (const GoldenCase& c : kCases) {
    SCOPED_TRACE(c.name);
    const std::vector<std::string> lines = lines_of(golden(std::string(c.name) + ".EPH.OUT"));
    ASSERT_EQ(lines.size(), static_cast<std::size_t>(c.rows) + 2);
    EXPECT_EQ(lines[0].size(), 9u);
    EXPECT_EQ(lines[1].substr(0, 4), "Date");
    for (int k = 0; k < c.rows; ++k) {
      const std::string& row = lines[static_cast<std::size_t>(k) + 2];
      ASSERT_EQ(row.size(), 75u);
      // The date column: row k is the initial date plus k steps.
      const int year = std::stoi(row.substr(0, 4));
      const int month = std::stoi(row.substr(5, 2));
      const double day = std::stod(row.substr(8, 5));
      EXPECT_NEAR(julian_date(year, month, day), c.start_jd + k * c.step, 0.0051) << row;
      const bool short_row = k % 2 == 1;
      EXPECT_EQ(row.find_first_not_of(' ', 36) == std::string::npos, short_row) << row;
      if (short_row) continue;
      const double delta = number(row, 37, 6);
      const double r = number(row, 46, 6);
      const double elongation = number(row, 55, 5);
      const double phase = number(row, 63, 5);
      const double v = number(row, 72, 4);
      EXPECT_GE(r, c.q - 0.0005) << row;
      EXPECT_LE(r, c.aphelion + 0.0005) << row;
      // The Sun's distance from the printed triangle against the Earth's orbit.
      const double rad = std::acos(-1.0) / 180.0;
      const double sun = std::sqrt(delta * delta + r * r - 2 * delta * r * std::cos(phase * rad));
      EXPECT_NEAR(sun, earth_sun_distance(c.start_jd + k * c.step), 0.01) << row;
      // The elongation from the same three sides.
      const double cos_elongation = (sun * sun + delta * delta - r * r) / (2 * sun * delta);
      EXPECT_NEAR(std::acos(std::fmin(1.0, cos_elongation)) / rad, elongation, 1.0) << row;
      EXPECT_NEAR(hg_visual_magnitude(c.h, c.g, r, delta, phase), v, 0.11) << row;
    }
  }
}

}  // namespace
}  // namespace mpeph::testing
