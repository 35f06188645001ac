// Round trip: a converted line run through mpeph gives the geocentric places
// that the J2000 elements give by an independent two-body computation here.
// The Sun comes from mpeph's solar theory (common to both sides); the
// object's motion, the frame change J2000 -> 1950.0 (Meeus' rigorous
// precession of right ascension and declination, IAU 1976 angles) and the
// light time are computed in this file.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <numbers>
#include <sstream>
#include <string>
#include <vector>

#include "astro/solar.h"
#include "els/convert.h"
#include "els/reference_orbit.h"
#include "support/run_mpeph.h"
#include "time/calendar.h"

namespace {

using namespace mpeph::els::testing;

constexpr double kLightDaysPerAu = 0.00577552;  // 499.005 s

struct Place {
  double ra_hours, dec_degrees, delta, r;
};

Place expected_place(const J2000Orbit& o, double t) {
  const mpeph::astro::Vector3 sun = mpeph::astro::solar_position(t);
  double tl = t;
  Vec p{}, g{};
  double delta = 0.0;
  for (int pass = 0; pass < 10; ++pass) {
    p = heliocentric_1950(o, tl);
    g = {sun.x + p.x, sun.y + p.y, sun.z + p.z};
    delta = std::sqrt(g.x * g.x + g.y * g.y + g.z * g.z);
    tl = t - delta * kLightDaysPerAu;
  }
  double ra = std::atan2(g.y, g.x) / kDeg / 15.0;
  if (ra < 0) ra += 24.0;
  return {ra, std::asin(g.z / delta) / kDeg, delta, norm(p)};
}

struct Row {
  double jd;
  Place place;
};

// The full rows of EPH.OUT (every other row carries distances).
std::vector<Row> full_rows(const std::string& text) {
  std::vector<Row> rows;
  std::istringstream in(text);
  std::string line;
  while (std::getline(in, line)) {
    std::istringstream f(line);
    int y = 0, m = 0, d = 0, rah = 0;
    double ram = 0, decm = 0, delta = 0, r = 0;
    std::string decd;
    if (!(f >> y >> m >> d >> rah >> ram >> decd >> decm >> delta >> r)) continue;
    const double dec_sign = decd.find('-') != std::string::npos ? -1.0 : 1.0;
    const double dec = dec_sign * (std::abs(std::stod(decd)) + decm / 60.0);
    rows.push_back({mpeph::time::calendar_to_jd(y, m, d), {rah + ram / 60.0, dec, delta, r}});
  }
  return rows;
}

std::string run_mpeph(const std::string& els_line, const std::string& tag) {
  const auto dir = std::filesystem::temp_directory_path() / ("els_round_trip_" + tag);
  std::filesystem::create_directories(dir);
  std::ofstream(dir / "ELS.IN", std::ios::binary) << els_line << "\r\n";
  // Three empty answers select the default table; a hung run fails the test.
  const std::string cmd = "cd '" + dir.string() + "' && printf '\\n\\n\\n' | timeout -s KILL 60 '" +
                          std::filesystem::absolute(mpeph::testing::mpeph_binary()).string() +
                          "' > console.txt";
  EXPECT_EQ(std::system(cmd.c_str()), 0);
  std::ifstream out(dir / "EPH.OUT", std::ios::binary);
  std::string text((std::istreambuf_iterator<char>(out)), {});
  std::filesystem::remove_all(dir);
  return text;
}

struct Case {
  const char* tag;
  const char* mpc_line;
  J2000Orbit orbit;
};

TEST(RoundTrip, MpephPlacesFromTheConvertedLineMatchIndependentTwoBody) {
  const double epoch_2025 = 2461000.5;  // 2025 November 21.0 TT
  const Case cases[] = {
      {"icarus",
       "01566   16.53  0.15 K25BL 153.07893   31.43821   87.95243   22.80320  0.8270057  "
       "0.88054806   1.0780378",
       {31.43821, 87.95243, 22.80320, 0.8270057, (1 - 0.8270057) * 1.0780378,
        epoch_2025 - 153.07893 / 0.88054806}},
      {"tantalus",
       "02102   16.00  0.15 K25BL 347.35567   61.49853   94.35226   64.00516  0.2993501  "
       "0.67264934   1.2900610",
       {61.49853, 94.35226, 64.00516, 0.2993501, (1 - 0.2993501) * 1.2900610,
        epoch_2025 - 347.35567 / 0.67264934}},
      {"hyperbola",
       "    CJ80E010  1982 03 12.5000  3.363900  1.057300  135.0000  114.6000    1.6600  19820315"
       "   5.0  4.0",
       {135.0, 114.6, 1.66, 1.0573, 3.3639, 2445041.0}},
  };
  for (const Case& c : cases) {
    const auto converted = mpeph::els::convert_mpc_line(c.mpc_line, {});
    ASSERT_TRUE(std::holds_alternative<mpeph::els::ConvertedLine>(converted)) << c.tag;
    const auto rows =
        full_rows(run_mpeph(std::get<mpeph::els::ConvertedLine>(converted).text, c.tag));
    ASSERT_GE(rows.size(), 8u) << c.tag;
    for (const Row& row : rows) {
      const Place want = expected_place(c.orbit, row.jd);
      // The rounding of the printed digit (half a unit) and as much again
      // for the rounding of the written elements: 0.45" in right ascension.
      EXPECT_NEAR(row.place.ra_hours * 60.0, want.ra_hours * 60.0, 0.0075)
          << c.tag << " " << row.jd;
      EXPECT_NEAR(row.place.dec_degrees * 60.0, want.dec_degrees * 60.0, 0.075) << c.tag;
      EXPECT_NEAR(row.place.delta, want.delta, 0.00075) << c.tag << " " << row.jd;
      EXPECT_NEAR(row.place.r, want.r, 0.00075) << c.tag << " " << row.jd;
    }
  }
}

}  // namespace
