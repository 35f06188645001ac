// End-to-end runs of mpeph with the observer's sky: the columns after the
// classic ones, the apparent places, the night's table and every sky option
// that cannot be.
#include <erfa.h>
#include <erfam.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "support/run_mpeph.h"
#include "table/sky_columns.h"

namespace mpeph::testing {
namespace {

const std::string kLaPalma = "28.7606,-17.8816,2326";
const std::string kLongyearbyen = "78.2232,15.6469,10";

// C/2023 A3 (Tsuchinshan-ATLAS) near its perihelion of 2024 (the whole-table
// authorities carry the same line).
const std::string kTsuchinshanAtlas =
    "C23A3 8.00-9037.7405308.487142 20.857621139.107761.00010500 .000000000  .3914250  3.20  "
    "991231\r\n";

// The text of columns first..last (counted from 1) as a number.
double column(const std::string& line, std::size_t first, std::size_t last) {
  return std::stod(line.substr(first - 1, last - first + 1));
}

bool blank(const std::string& line, std::size_t first, std::size_t last) {
  return line.substr(first - 1, last - first + 1).find_first_not_of(' ') == std::string::npos;
}

// Minutes of the day of an "HH:MM" at columns first..first+4.
int clock_minutes(const std::string& line, std::size_t first) {
  return std::stoi(line.substr(first - 1, 2)) * 60 + std::stoi(line.substr(first + 2, 2));
}

RunOutput run_with(const std::string& elements, std::vector<std::string> arguments) {
  return run_mpeph({.els_in = elements, .answers = "", .arguments = std::move(arguments)});
}

TEST(SkyEndToEnd, TheSkyFollowsTheClassicColumnsOfEveryRow) {
  const RunOutput plain = run_with(kTsuchinshanAtlas, {"--from", "2024-10-12T18:00", "--to",
                                                       "2024-10-13T06:00", "--step", "1h", "--ut"});
  const RunOutput site =
      run_with(kTsuchinshanAtlas, {"--from", "2024-10-12T18:00", "--to", "2024-10-13T06:00",
                                   "--step", "1h", "--site", kLaPalma});
  ASSERT_EQ(site.exit_status, 0) << site.error_stream;
  const std::vector<std::string> lines = crlf_lines(*site.eph_out);
  ASSERT_EQ(lines.size(), 2u + 13u);
  EXPECT_EQ(lines[1].substr(75), table::kSkyHeader);
  const std::size_t width = 75 + table::kSkyHeader.size();
  for (std::size_t k = 2; k < lines.size(); ++k) {
    const std::string& row = lines[k];
    SCOPED_TRACE(row);
    ASSERT_EQ(row.size(), width);
    EXPECT_EQ(clock_minutes(row, 77), static_cast<int>((18 + k - 2) % 24) * 60);
    const double altitude = column(row, 82, 88);
    const double azimuth = column(row, 89, 95);
    EXPECT_LE(std::fabs(altitude), 90.0);
    EXPECT_GE(azimuth, 0.0);
    EXPECT_LT(azimuth, 360.0);
    EXPECT_LE(std::fabs(column(row, 96, 102)), 12.0);
    EXPECT_EQ(blank(row, 103, 109), altitude < 0.0);
    if (altitude > 0.0) {
      EXPECT_GE(column(row, 103, 109), 1.0);
    }
    const double illuminated = column(row, 131, 136);
    EXPECT_GE(illuminated, 0.0);
    EXPECT_LE(illuminated, 1.0);
  }
  // 18h UT on 2024 October 12 at La Palma: the comet low in the west, 16
  // degrees from the Sun, sets after it; the Moon 72 % lit.
  EXPECT_GT(column(lines[2], 82, 88), 0.0);
  EXPECT_GT(column(lines[2], 82, 88), column(lines[2], 110, 116));
  EXPECT_GT(column(lines[2], 89, 95), 240.0);
  EXPECT_LT(column(lines[2], 89, 95), 280.0);
  EXPECT_NEAR(column(lines[2], 131, 136), 0.71, 0.03);
  // The plain UT table's rows are geocentric; the topocentric rows keep the
  // same layout, their dates the same.
  const std::vector<std::string> plain_lines = crlf_lines(*plain.eph_out);
  ASSERT_EQ(plain_lines.size(), lines.size());
  for (std::size_t k = 2; k < lines.size(); ++k) {
    EXPECT_EQ(lines[k].substr(0, 13), plain_lines[k].substr(0, 13));
  }
}

// The apparent place of date is the J2000.0 place carried by ERFA through
// aberration, light deflection and precession-nutation (eraAtci13) to the
// true equator and equinox: within the rounding of the printed places.
TEST(SkyEndToEnd, ApparentPlacesAreTheJ2000PlacesCarriedToTheTrueEquinoxOfDate) {
  const std::vector<std::string> span = {"--from",     "2024-01-01", "--to",
                                         "2024-12-31", "--step",     "30"};
  std::vector<std::string> mean = span;
  mean.insert(mean.end(), {"--equinox", "2000"});
  std::vector<std::string> apparent = span;
  apparent.push_back("--apparent");
  const RunOutput m = run_with(sample_file("01_ceres"), mean);
  const RunOutput a = run_with(sample_file("01_ceres"), apparent);
  ASSERT_EQ(a.exit_status, 0) << a.error_stream;
  const std::vector<std::string> ml = crlf_lines(*m.eph_out);
  const std::vector<std::string> al = crlf_lines(*a.eph_out);
  ASSERT_EQ(ml.size(), al.size());
  EXPECT_EQ(al[1].substr(0, 75).find("R. A. (date) Decl."), 14u);
  double jd = 2460310.5;  // 2024-01-01, TT
  for (std::size_t k = 2; k < al.size(); ++k, jd += 30.0) {
    SCOPED_TRACE(al[k]);
    const double ra_mean = (column(ml[k], 15, 16) + column(ml[k], 18, 22) / 60.0) * 15.0;
    const double dec_sign = ml[k][25] == '-' ? -1.0 : 1.0;
    const double dec_mean = dec_sign * (column(ml[k], 27, 28) + column(ml[k], 30, 33) / 60.0);
    double ri, di, eo;
    eraAtci13(ra_mean * ERFA_DD2R, dec_mean * ERFA_DD2R, 0.0, 0.0, 0.0, 0.0, jd, 0.0, &ri, &di,
              &eo);
    const double ra_expected = eraAnp(ri - eo) * ERFA_DR2D;
    const double ra = (column(al[k], 15, 16) + column(al[k], 18, 22) / 60.0) * 15.0;
    const double dec =
        (al[k][25] == '-' ? -1.0 : 1.0) * (column(al[k], 27, 28) + column(al[k], 30, 33) / 60.0);
    // Each printed place is within half its last digit (0.005 min of
    // time, 0.05'), twice over, and the frame bias (0.02").
    EXPECT_NEAR(std::remainder(ra - ra_expected, 360.0) * 4.0, 0.0, 0.0101);  // minutes of time
    EXPECT_NEAR((dec - di * ERFA_DR2D) * 60.0, 0.0, 0.101);                   // arcminutes
    // The move since J2000.0 is the precession of 24 years: more than 15'.
    EXPECT_GT(std::hypot(std::remainder(ra - ra_mean, 360.0) * std::cos(di), dec - dec_mean), 0.25);
  }
}

// The night's table: rows every 10 minutes from sunset to sunrise, then the
// lines that name the night's events, before the stop text and the Ctrl-Z.
TEST(SkyEndToEnd, ANightFromSunsetToSunriseWithItsEvents) {
  const RunOutput out = run_with(kTsuchinshanAtlas, {"--night", "2024-10-12", "--site", kLaPalma});
  ASSERT_EQ(out.exit_status, 0) << out.error_stream;
  const std::vector<std::string> lines = crlf_lines(*out.eph_out);
  std::size_t rows = 0;
  while (2 + rows < lines.size() && lines[2 + rows].size() == 75 + table::kSkyHeader.size()) {
    ++rows;
  }
  ASSERT_GT(rows, 60u);
  for (std::size_t k = 3; k < 2 + rows; ++k) {
    EXPECT_EQ((clock_minutes(lines[k], 77) - clock_minutes(lines[k - 1], 77) + 1440) % 1440, 10)
        << lines[k];
  }
  const std::vector<std::string> after(lines.begin() + 2 + static_cast<long>(rows), lines.end());
  ASSERT_EQ(after.size(), 5u);
  EXPECT_EQ(after[0].rfind("Night of 2024-10-12 at 28.7606 N, 17.8816 W, 2326 m", 0), 0u);
  EXPECT_NE(after[0].find("local mean time UT - 1 h 12 min"), std::string::npos);
  ASSERT_EQ(after[1].rfind("The Sun sets at ", 0), 0u) << after[1];
  const int sunset = clock_minutes(after[1], 17);
  const int sunrise = clock_minutes(after[1], 36);
  // The first row is the first 10 minutes after sunset, the last the last
  // before sunrise.
  EXPECT_EQ(clock_minutes(lines[2], 77), (sunset / 10 + 1) * 10);
  EXPECT_LE(sunrise - clock_minutes(lines[1 + rows], 77), 10);
  EXPECT_GE(sunrise - clock_minutes(lines[1 + rows], 77), 0);
  // The Sun's altitude in the rows: below the horizon, and below -12 in
  // the dark span.
  for (std::size_t k = 2; k < 2 + rows; ++k) {
    EXPECT_LT(column(lines[k], 110, 116), 0.0);
  }
  EXPECT_EQ(after[2].rfind("Dark, the Sun below -12.0 deg (nautical twilight): ", 0), 0u);
  // The comet sets some 70 minutes after the Sun and rises before it.
  ASSERT_EQ(after[3].rfind("C23A3 sets at ", 0), 0u) << after[3];
  const int comet_sets = clock_minutes(after[3], 15);
  EXPECT_NEAR(comet_sets - sunset, 72, 5);
  EXPECT_NE(after[3].find(", rises at "), std::string::npos);
  EXPECT_NE(after[3].find("; transits at "), std::string::npos);
  EXPECT_EQ(after[4], "Above 30.0 deg with the Sun below -12.0 deg (nautical twilight): never");
  // The console shows the same lines, then the stop text.
  EXPECT_NE(out.console.find(after[4] + "\r\nStop - Program terminated."), std::string::npos);
  EXPECT_EQ(out.eph_out->back(), '\x1a');
}

TEST(SkyEndToEnd, PolarNightNeverSettingAndNeverRising) {
  struct Case {
    const char* what;
    std::string elements;
    std::vector<std::string> arguments;
    std::vector<std::string> said;
  };
  const Case cases[] = {
      {"Ceres over Svalbard in the polar night: circumpolar, high in the dark",
       sample_file("01_ceres"),
       {"--night", "1989-12-21", "--site", kLongyearbyen, "--twilight", "astronomical"},
       {"Polar night: the Sun does not rise between the local noons of 1989-12-21",
        "does not set: above the horizon from noon to noon",
        "Above 30.0 deg with the Sun below -18.0 deg (astronomical twilight): "}},
      {"a southern comet over Svalbard never rises",
       sample_file("16_austin_parabolic"),
       {"--night", "1989-12-21", "--site", kLongyearbyen},
       {"does not rise: below the horizon from noon to noon",
        "Above 30.0 deg with the Sun below -12.0 deg (nautical twilight): never"}},
      {"a Norwegian white night: the Sun sets but it is never dark",
       sample_file("01_ceres"),
       {"--night", "1990-05-12", "--site", "69.6492,18.9553,10", "--twilight", "civil"},
       {"The Sun sets at ", "No dark sky: the Sun stays above -6.0 deg (civil twilight)",
        "(civil twilight): never"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const RunOutput out = run_with(c.elements, c.arguments);
    ASSERT_EQ(out.exit_status, 0) << out.error_stream;
    for (const std::string& words : c.said) {
      EXPECT_NE(out.eph_out->find(words), std::string::npos) << words << "\n" << *out.eph_out;
    }
  }
  // The polar night's table covers the day from noon to noon.
  const RunOutput polar =
      run_with(sample_file("01_ceres"), {"--night", "1989-12-21", "--site", kLongyearbyen});
  const std::vector<std::string> lines = crlf_lines(*polar.eph_out);
  std::size_t rows = 0;
  while (2 + rows < lines.size() && lines[2 + rows].size() == 75 + table::kSkyHeader.size()) {
    ++rows;
  }
  EXPECT_EQ(rows, 144u);
}

// In CSV the sky's values are named columns, in full precision: each the
// printed column's value to within its rounding.
TEST(SkyEndToEnd, CsvRowsCarryTheSkyAsNamedColumns) {
  const std::vector<std::string> span = {
      "--from", "2024-10-12T18:00", "--to", "2024-10-13T06:00", "--step", "2h", "--site", kLaPalma};
  std::vector<std::string> csv = span;
  csv.insert(csv.end(), {"--format", "csv"});
  const RunOutput text = run_with(kTsuchinshanAtlas, span);
  const RunOutput rows = run_with(kTsuchinshanAtlas, csv);
  ASSERT_EQ(rows.exit_status, 0) << rows.error_stream;
  std::vector<std::string> lines;
  for (std::size_t at = 0, end; (end = rows.console.find('\n', at)) != std::string::npos;
       at = end + 1) {
    lines.push_back(rows.console.substr(at, end - at));
  }
  const std::vector<std::string> printed_lines = crlf_lines(*text.eph_out);
  ASSERT_GT(lines.size(), 1u);
  ASSERT_EQ(lines.size() - 1, printed_lines.size() - 2);
  const auto cells = [](const std::string& line) {
    std::vector<std::string> out(1);
    for (const char c : line) {
      if (c == ',') {
        out.emplace_back();
      } else {
        out.back() += c;
      }
    }
    return out;
  };
  const std::vector<std::string> header = cells(lines[0]);
  const auto index = [&header](const std::string& key) {
    const auto at = std::find(header.begin(), header.end(), key);
    EXPECT_NE(at, header.end()) << key;
    return static_cast<std::size_t>(at - header.begin());
  };
  const std::vector<std::string> printed = crlf_lines(*text.eph_out);
  struct Key {
    const char* key;
    std::size_t first;
    std::size_t last;
    double rounding;
  };
  const Key keys[] = {{"altitude_deg", 82, 88, 0.05},        {"azimuth_deg", 89, 95, 0.05},
                      {"hour_angle_h", 96, 102, 0.005},      {"sun_altitude_deg", 110, 116, 0.05},
                      {"moon_altitude_deg", 117, 123, 0.05}, {"moon_distance_deg", 124, 130, 0.05},
                      {"moon_illuminated", 131, 136, 0.005}};
  for (std::size_t k = 1; k < lines.size(); ++k) {
    const std::vector<std::string> row = cells(lines[k]);
    for (const Key& key : keys) {
      SCOPED_TRACE(key.key);
      EXPECT_NEAR(std::stod(row[index(key.key)]), column(printed[k + 1], key.first, key.last),
                  key.rounding + 1e-9);
    }
    const std::string& airmass = row[index("airmass")];
    EXPECT_EQ(airmass.empty(), blank(printed[k + 1], 103, 109)) << lines[k];
  }
}

// What cannot be is named in one line, exit status 2, and no file is
// written.
TEST(SkyEndToEnd, EverySkyOptionThatCannotBeIsNamedInOneLine) {
  struct Case {
    std::vector<std::string> arguments;
    std::string named;
  };
  const std::vector<Case> cases = {
      {{"--night", "2024-10-12"}, "--night needs --site"},
      {{"--pressure", "800", "--ut"}, "--pressure needs --site"},
      {{"--temperature", "10", "--from", "2024-01-01", "--to", "2024-01-02"},
       "--temperature needs --site"},
      {{"--site", kLaPalma, "--min-altitude", "20"}, "--min-altitude needs --night"},
      {{"--site", kLaPalma, "--twilight", "civil"}, "--twilight needs --night"},
      {{"--site", kLaPalma, "--pressure", "1300"}, "--pressure \"1300\": not a pressure"},
      {{"--site", kLaPalma, "--pressure", "-1"}, "--pressure \"-1\": not a pressure"},
      {{"--site", kLaPalma, "--temperature", "-273"}, "--temperature \"-273\": not a temperature"},
      {{"--site", kLaPalma, "--temperature", "warm"}, "--temperature \"warm\""},
      {{"--site", kLaPalma, "--night", "2024-10-12", "--min-altitude", "91"},
       "--min-altitude \"91\""},
      {{"--site", kLaPalma, "--night", "2024-10-12", "--twilight", "dusk"},
       "the twilight is civil, nautical or astronomical"},
      {{"--site", kLaPalma, "--night", "2024-02-30"}, "--night \"2024-02-30\": not a day"},
      {{"--site", kLaPalma, "--night", "2024-10-12T20:00"}, "--night \"2024-10-12T20:00\""},
      {{"--site", kLaPalma, "--night", "2024-10-12", "--from", "2024-10-12", "--to", "2024-10-13"},
       "--night sets the table's dates"},
      {{"--apparent", "--equinox", "2000"}, "leave out --equinox"},
      {{"--apparent", "--apparent"}, "--apparent given twice"},
      {{"--site", kLongyearbyen, "--night", "2025-06-21"}, "(polar day)"},
      {{"--site", "-77.846,166.676", "--night", "2025-12-21"}, "(polar day)"},
      {{"--site", kLaPalma, "--night", "9999-12-31"}, "after 9999-12-31"},
      {{"--site", kLaPalma, "--night", "2024-10-12", "--step", "0.00000001"}, "10000000 rows"},
  };
  for (const Case& c : cases) {
    RunInput input{.els_in = sample_file("01_ceres"), .answers = "", .arguments = c.arguments};
    input.collect_files = true;
    const RunOutput out = run_mpeph(input);
    EXPECT_EQ(out.exit_status, 2) << c.named;
    EXPECT_EQ(out.error_stream.rfind("mpeph: ", 0), 0u) << out.error_stream;
    EXPECT_EQ(out.error_stream.find('\n'), out.error_stream.size() - 1) << out.error_stream;
    EXPECT_NE(out.error_stream.find(c.named), std::string::npos) << out.error_stream;
    EXPECT_TRUE(out.console.empty()) << c.named;
    const std::map<std::string, std::string> untouched = {{"ELS.IN", sample_file("01_ceres")}};
    EXPECT_EQ(out.files, untouched) << c.named;
  }
}

}  // namespace
}  // namespace mpeph::testing
