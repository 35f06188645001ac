// Whole tables referred to J2000.0 (mpeph --equinox 2000): every row's place
// against the place of the same row of the 1950.0 table, carried to J2000.0
// by ERFA's IAU 1976 precession.
//   Authority: ERFA 2.0.0 eraPmat76 / eraPrec76 (iau1976_precession).
//   Span: Ceres 1900-2099, Eros near the Earth in 1975, comet Austin 1990.
//   Tolerance: the printed rounding of both tables (half the last digit of
//   each), the 1950.0 place's rounding carried through the rotation, which
//   turns by under a degree and so mixes the two coordinates' roundings by
//   under 2 % of each.  Every other column is the same in both tables.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numbers>
#include <string>
#include <vector>

#include "authorities/erfa_reference.h"
#include "support/run_mpeph.h"

namespace mpeph::authorities {
namespace {

using ::mpeph::testing::crlf_lines;
using ::mpeph::testing::run_mpeph;
using ::mpeph::testing::RunOutput;
using ::mpeph::testing::sample_file;

constexpr double kJdJ2000 = 2451545.0;

double column(const std::string& row, std::size_t first, std::size_t last) {
  return std::stod(row.substr(first - 1, last - first + 1));
}

// A row's place as printed, and the rounding of its right ascension (to 0.01
// minute of time; the coarser forms near the pole add half their shown digit).
struct PrintedPlace {
  double ra_hours = 0.0;
  double dec_degrees = 0.0;
  double ra_rounding_minutes = 0.005;
};

PrintedPlace printed_place(const std::string& row) {
  PrintedPlace p;
  p.ra_hours = column(row, 15, 16) + column(row, 18, 22) / 60.0;
  const double sign = row[25] == '-' ? -1.0 : 1.0;
  p.dec_degrees = sign * (column(row, 27, 28) + column(row, 30, 33) / 60.0);
  const bool tenths = row[21] == ' ';
  p.ra_rounding_minutes = tenths && row[20] == ' ' ? 0.505 : tenths ? 0.055 : 0.005;
  return p;
}

astro::Vector3 unit_vector(double ra_hours, double dec_degrees) {
  const double a = ra_hours * 15.0 / kRadian;
  const double d = dec_degrees / kRadian;
  return {std::cos(d) * std::cos(a), std::cos(d) * std::sin(a), std::sin(d)};
}

TEST(AuthorityWholeTables, J2000TableIsThe1950TableTurnedByIau1976) {
  struct Table {
    const char* name;
    std::string elements;
    std::vector<std::string> dates;
  };
  const std::vector<Table> tables = {
      {"ceres_1900_2099",
       sample_file("01_ceres"),
       {"--from", "1900-01-01.5", "--to", "2099-12-31", "--step", "99"}},
      {"eros_1975",
       sample_file("06_eros"),
       {"--from", "1974-10-01", "--to", "1975-04-01", "--step", "2.5"}},
      {"austin_1990",
       sample_file("16_austin_parabolic"),
       {"--from", "1990-03-20", "--to", "1990-07-01", "--step", "2.5"}},
  };
  const Matrix to_j2000 = iau1976_precession(kJd1950, kJdJ2000);
  double worst_ra = 0.0;
  double worst_dec = 0.0;
  for (const Table& t : tables) {
    SCOPED_TRACE(t.name);
    std::vector<std::string> j2000_arguments = t.dates;
    j2000_arguments.insert(j2000_arguments.end(), {"--equinox", "2000"});
    const RunOutput b1950 = run_mpeph({.els_in = t.elements, .arguments = t.dates});
    const RunOutput j2000 = run_mpeph({.els_in = t.elements, .arguments = j2000_arguments});
    ASSERT_EQ(b1950.exit_status, 0) << b1950.console;
    ASSERT_EQ(j2000.exit_status, 0) << j2000.console;
    const std::vector<std::string> old_lines = crlf_lines(*b1950.eph_out);
    const std::vector<std::string> new_lines = crlf_lines(*j2000.eph_out);
    ASSERT_EQ(old_lines.size(), new_lines.size());
    ASSERT_GT(old_lines.size(), 2u);
    EXPECT_EQ(old_lines[0], new_lines[0]);
    std::string heading = old_lines[1];
    heading.replace(21, 4, "2000");
    EXPECT_EQ(new_lines[1], heading);
    for (std::size_t k = 2; k < old_lines.size(); ++k) {
      const std::string& old_row = old_lines[k];
      const std::string& new_row = new_lines[k];
      ASSERT_EQ(new_row.size(), 75u);
      EXPECT_EQ(new_row.substr(0, 14), old_row.substr(0, 14)) << new_row;
      EXPECT_EQ(new_row.substr(33), old_row.substr(33)) << new_row;
      const PrintedPlace was = printed_place(old_row);
      const PrintedPlace is = printed_place(new_row);
      const astro::Vector3 turned =
          authorities::apply(to_j2000, unit_vector(was.ra_hours, was.dec_degrees));
      const double ra = std::atan2(turned.y, turned.x) * kRadian / 15.0;
      const double dec = std::asin(turned.z) * kRadian;
      double ra_minutes = (is.ra_hours - ra) * 60.0;
      ra_minutes -= 1440.0 * std::round(ra_minutes / 1440.0);  // across 0h
      const double dec_minutes = (is.dec_degrees - dec) * 60.0;
      // The 1950.0 roundings, each in its own coordinate's units, mixed by
      // the turn: the share of the other coordinate is under 2 %.
      const double cos_dec = std::cos(dec / kRadian);
      const double ra_allowed =
          (is.ra_rounding_minutes + was.ra_rounding_minutes) + 0.02 * (0.05 / 15.0 / cos_dec);
      const double dec_allowed = 0.1 + 0.02 * (was.ra_rounding_minutes * 15.0 * cos_dec);
      EXPECT_LE(std::fabs(ra_minutes), ra_allowed + 1e-9) << new_row;
      EXPECT_LE(std::fabs(dec_minutes), dec_allowed + 1e-9) << new_row;
      worst_ra = std::max(worst_ra, std::fabs(ra_minutes) / ra_allowed);
      worst_dec = std::max(worst_dec, std::fabs(dec_minutes) / dec_allowed);
    }
  }
  std::printf(
      "  J2000.0 tables against the 1950.0 tables precessed by IAU 1976: largest difference "
      "%.0f %% of the allowed rounding in R.A., %.0f %% in Decl.\n",
      100.0 * worst_ra, 100.0 * worst_dec);
}

}  // namespace
}  // namespace mpeph::authorities
