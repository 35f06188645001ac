// End-to-end runs of mpeph's rows for programs under --apparent and --night:
// the apparent place beside the mean one, the night's rows and its events,
// each value the printed table's within its rounding, and the header of
// every combination of the options.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "support/run_mpeph.h"
#include "table/sky_columns.h"

namespace mpeph::testing {
namespace {

const std::string kLaPalma = "28.7606,-17.8816,2326";
const std::string kLongyearbyen = "78.2232,15.6469,10";

RunOutput run_with(const std::string& elements, std::vector<std::string> arguments) {
  return run_mpeph({.els_in = elements, .answers = "", .arguments = std::move(arguments)});
}

// The text of columns first..last (counted from 1) as a number.
double column(const std::string& line, std::size_t first, std::size_t last) {
  return std::stod(line.substr(first - 1, last - first + 1));
}

// The rows of a CSV without quoted fields (the names here hold no comma),
// each by the header's keys; every line must have the header's fields.
std::vector<std::map<std::string, std::string>> csv_rows(const std::string& text) {
  std::vector<std::vector<std::string>> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) {
    std::vector<std::string> cells(1);
    for (const char c : line) {
      if (c == ',') {
        cells.emplace_back();
      } else {
        cells.back() += c;
      }
    }
    lines.push_back(cells);
  }
  std::vector<std::map<std::string, std::string>> rows;
  if (lines.empty()) return rows;
  for (std::size_t k = 1; k < lines.size(); ++k) {
    EXPECT_EQ(lines[k].size(), lines[0].size()) << "line " << k + 1;
    std::map<std::string, std::string> row;
    for (std::size_t i = 0; i < lines[k].size() && i < lines[0].size(); ++i) {
      row[lines[0][i]] = lines[k][i];
    }
    rows.push_back(row);
  }
  return rows;
}

std::string header_of(const std::string& csv) { return csv.substr(0, csv.find('\n')); }

double number(const std::map<std::string, std::string>& row, const std::string& key) {
  const auto at = row.find(key);
  if (at == row.end() || at->second.empty()) {
    ADD_FAILURE() << "no " << key;
    return std::nan("");
  }
  return std::stod(at->second);
}

// The printed place of a row, degrees: R.A. in columns 15-22 (hours,
// minutes), Decl. in 26-33 (sign, degrees, minutes).
double printed_ra(const std::string& line) {
  return (column(line, 15, 16) + column(line, 18, 22) / 60.0) * 15.0;
}
double printed_dec(const std::string& line) {
  return (line[25] == '-' ? -1.0 : 1.0) * (column(line, 27, 28) + column(line, 30, 33) / 60.0);
}

// The minute of the day of a UT Julian Date, and of an "HH:MM" at text[at].
double minute_of_day(double jd) { return (jd + 0.5 - std::floor(jd + 0.5)) * 1440.0; }
int clock_at(const std::string& text, std::size_t at) {
  return std::stoi(text.substr(at, 2)) * 60 + std::stoi(text.substr(at + 3, 2));
}

// How far apart two minutes of the day are, around midnight.
double minutes_apart(double a, double b) { return std::fabs(std::remainder(a - b, 1440.0)); }

// The printed night table: its rows (the lines of the classic and sky
// columns) and the lines after them.
struct PrintedNight {
  std::vector<std::string> rows;
  std::vector<std::string> lines;
};

PrintedNight printed_night(const std::string& eph_out) {
  const std::vector<std::string> all = crlf_lines(eph_out);
  PrintedNight night;
  std::size_t k = 2;
  for (; k < all.size() && all[k].size() == 75 + table::kSkyHeader.size(); ++k) {
    night.rows.push_back(all[k]);
  }
  night.lines.assign(all.begin() + static_cast<long>(k), all.end());
  return night;
}

// Every "HH:MM" after `from` in a line, in order.
std::vector<int> clocks_in(const std::string& line, std::size_t from = 0) {
  std::vector<int> clocks;
  for (std::size_t at = line.find(':', from); at != std::string::npos;
       at = line.find(':', at + 1)) {
    if (at >= 2 && at + 2 < line.size() && std::isdigit(line[at - 2]) &&
        std::isdigit(line[at - 1]) && std::isdigit(line[at + 1]) && std::isdigit(line[at + 2])) {
      clocks.push_back(clock_at(line, at - 2));
    }
  }
  return clocks;
}

// The events the printed lines name, each kind with its minutes in the
// order printed: the Sun's line, the dark spans, the object's line and the
// spans it is well placed.
std::map<std::string, std::vector<int>> printed_events(const PrintedNight& night) {
  std::map<std::string, std::vector<int>> events;
  const std::vector<std::string>& lines = night.lines;
  EXPECT_GE(lines.size(), 5u);
  if (lines.size() < 5) return events;
  const std::vector<int> sun = clocks_in(lines[1]);
  if (lines[1].rfind("The Sun sets at ", 0) == 0) {
    events["sunset"].push_back(sun.at(0));
    if (sun.size() > 1) events["sunrise"].push_back(sun.at(1));
  }
  const auto spans = [&events](const std::string& line, const char* start, const char* end) {
    const std::size_t colon = line.find(": ");
    if (colon == std::string::npos) return;
    const std::vector<int> clocks = clocks_in(line, colon);
    for (std::size_t k = 0; k + 1 < clocks.size(); k += 2) {
      events[start].push_back(clocks[k]);
      events[end].push_back(clocks[k + 1]);
    }
  };
  spans(lines[2], "dark_start", "dark_end");
  spans(lines[4], "well_placed_start", "well_placed_end");
  const std::string& object = lines[3];
  for (const char* kind : {"rises at ", "sets at ", "transits at "}) {
    const std::string name = kind[0] == 'r' ? "rise" : kind[0] == 's' ? "set" : "transit";
    for (std::size_t at = object.find(kind); at != std::string::npos;
         at = object.find(kind, at + 1)) {
      events[name].push_back(clock_at(object, at + std::string(kind).size()));
    }
  }
  return events;
}

// Under --night the rows for programs are the printed night's rows, at the
// same minutes and with the same sky, and a row at each event the lines
// after the printed table name, at its minute; all in time order.
TEST(SkyRowsEndToEnd, TheNightsRowsAreThePrintedRowsAndItsEvents) {
  struct Case {
    const char* what;
    std::string sample;
    std::vector<std::string> arguments;
    double least_altitude = 30.0;
  };
  const Case cases[] = {
      {"Ceres at La Palma", "01_ceres", {"--night", "1989-12-20", "--site", kLaPalma}},
      {"Eros from Cape Town, 20 minutes, civil twilight, low air",
       "06_eros",
       {"--night", "1975-01-23", "--site", "-33.934,18.477,20", "--step", "20m", "--twilight",
        "civil", "--min-altitude", "20", "--pressure", "950", "--temperature", "25"},
       20.0},
      {"Ceres over Svalbard in the polar night",
       "01_ceres",
       {"--night", "1989-12-21", "--site", kLongyearbyen, "--twilight", "astronomical"}},
      {"a comet that never rises there",
       "16_austin_parabolic",
       {"--night", "1989-12-21", "--site", kLongyearbyen}},
      {"a white night",
       "01_ceres",
       {"--night", "1990-05-12", "--site", "69.6492,18.9553,10", "--twilight", "civil"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const RunOutput text = run_with(sample_file(c.sample), c.arguments);
    std::vector<std::string> csv_arguments = c.arguments;
    csv_arguments.insert(csv_arguments.end(), {"--format", "csv"});
    const RunOutput csv = run_with(sample_file(c.sample), csv_arguments);
    ASSERT_EQ(text.exit_status, 0) << text.error_stream;
    ASSERT_EQ(csv.exit_status, 0) << csv.error_stream;
    EXPECT_EQ(*csv.eph_out, csv.console);
    const PrintedNight printed = printed_night(*text.eph_out);
    const auto rows = csv_rows(csv.console);
    std::vector<std::map<std::string, std::string>> table_rows;
    std::map<std::string, std::vector<std::map<std::string, std::string>>> event_rows;
    double last_jd = -1.0;
    for (const auto& row : rows) {
      const double jd = number(row, "jd_ut");
      EXPECT_GE(jd, last_jd) << row.at("date_ut");
      last_jd = jd;
      if (row.at("event").empty()) {
        table_rows.push_back(row);
      } else {
        event_rows[row.at("event")].push_back(row);
      }
    }
    // The table's rows: the printed rows' minutes, places and sky.
    ASSERT_EQ(table_rows.size(), printed.rows.size());
    struct Sky {
      const char* key;
      table::SkyField field;
      double rounding;
    };
    const Sky sky[] = {{"altitude_deg", table::SkyField::altitude, 0.05},
                       {"azimuth_deg", table::SkyField::azimuth, 0.05},
                       {"sun_altitude_deg", table::SkyField::sun, 0.05},
                       {"moon_distance_deg", table::SkyField::moon_distance, 0.05}};
    for (std::size_t k = 0; k < table_rows.size(); ++k) {
      const auto& row = table_rows[k];
      const std::string& line = printed.rows[k];
      SCOPED_TRACE(line);
      EXPECT_NEAR(minutes_apart(minute_of_day(number(row, "jd_ut")),
                                clock_at(line, table::sky_span(table::SkyField::time).first - 1)),
                  0.0, 1e-6);
      EXPECT_NEAR(std::remainder(number(row, "ra_deg") - printed_ra(line), 360.0) * 4.0, 0.0,
                  0.0051);
      EXPECT_NEAR((number(row, "dec_deg") - printed_dec(line)) * 60.0, 0.0, 0.051);
      for (const Sky& s : sky) {
        const table::SkySpan span = table::sky_span(s.field);
        EXPECT_NEAR(number(row, s.key), column(line, span.first, span.last), s.rounding + 1e-9)
            << s.key;
      }
    }
    // The events: each kind at the printed minutes, and no other.
    const std::map<std::string, std::vector<int>> expected = printed_events(printed);
    std::map<std::string, std::vector<int>> got;
    for (const auto& [kind, found] : event_rows) {
      for (const auto& row : found) {
        got[kind].push_back(static_cast<int>(std::lround(minute_of_day(number(row, "jd_ut")))) %
                            1440);
      }
    }
    EXPECT_EQ(got, expected) << printed.lines[1] << "\n"
                             << printed.lines[2] << "\n"
                             << printed.lines[3] << "\n"
                             << printed.lines[4];
    // The altitude at a transit is the printed one, and the object's place
    // at an event is where the event says.
    const std::string& object = printed.lines.at(3);
    const auto transits = event_rows.find("transit");
    for (std::size_t at = object.find("altitude "), k = 0; at != std::string::npos;
         at = object.find("altitude ", at + 1), ++k) {
      ASSERT_NE(transits, event_rows.end());
      ASSERT_LT(k, transits->second.size());
      EXPECT_NEAR(number(transits->second[k], "altitude_deg"), std::stod(object.substr(at + 9)),
                  0.05 + 1e-9);
      EXPECT_NEAR(number(transits->second[k], "hour_angle_h"), 0.0, 1e-4);
    }
    // A well-placed span starts where the object climbs past the least
    // altitude or where the sky turns dark (then higher already).
    if (const auto well = event_rows.find("well_placed_start"); well != event_rows.end()) {
      for (const auto& row : well->second) {
        EXPECT_GT(number(row, "altitude_deg"), c.least_altitude - 0.001);
      }
    }
    // JSON Lines: the same rows, the event null on the table's rows.
    std::vector<std::string> json_arguments = c.arguments;
    json_arguments.insert(json_arguments.end(), {"--format", "json"});
    const RunOutput json = run_with(sample_file(c.sample), json_arguments);
    ASSERT_EQ(json.exit_status, 0) << json.error_stream;
    std::istringstream lines(json.console);
    std::size_t k = 0;
    for (std::string line; std::getline(lines, line); ++k) {
      ASSERT_LT(k, rows.size());
      const std::string& event = rows[k].at("event");
      const std::string expected_event =
          event.empty() ? "\"event\":null" : "\"event\":\"" + event + "\"";
      EXPECT_NE(line.find(expected_event), std::string::npos) << line;
      EXPECT_NE(line.find("\"date_ut\":\"" + rows[k].at("date_ut") + "\""), std::string::npos);
    }
    EXPECT_EQ(k, rows.size());
  }
}

// Under --apparent the rows carry the apparent place of the date beside the
// mean place of 1950.0: the first is the printed --apparent table's, the
// second the printed table's without it, each within its rounding.
TEST(SkyRowsEndToEnd, ApparentRowsCarryTheApparentAndTheMeanPlace) {
  struct Case {
    const char* what;
    std::string sample;
    std::vector<std::string> arguments;
  };
  const Case cases[] = {
      {"Ceres, geocentric",
       "01_ceres",
       {"--from", "2024-01-01", "--to", "2024-12-31", "--step", "30"}},
      {"Eros near the Earth, UT",
       "06_eros",
       {"--from", "1975-01-01", "--to", "1975-02-15", "--step", "3", "--ut"}},
      {"Apophis from Cape Town",
       "99942_apophis_2029",
       {"--from", "2029-04-13T18:00", "--to", "2029-04-14T06:00", "--step", "1h", "--site",
        "-33.934,18.477,20"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<std::string> apparent = c.arguments;
    apparent.push_back("--apparent");
    std::vector<std::string> rows_arguments = apparent;
    rows_arguments.insert(rows_arguments.end(), {"--format", "csv"});
    const RunOutput mean_text = run_with(sample_file(c.sample), c.arguments);
    const RunOutput apparent_text = run_with(sample_file(c.sample), apparent);
    const RunOutput csv = run_with(sample_file(c.sample), rows_arguments);
    ASSERT_EQ(csv.exit_status, 0) << csv.error_stream;
    const std::vector<std::string> mean_lines = crlf_lines(*mean_text.eph_out);
    const std::vector<std::string> apparent_lines = crlf_lines(*apparent_text.eph_out);
    const auto rows = csv_rows(csv.console);
    ASSERT_EQ(rows.size() + 2, apparent_lines.size());
    ASSERT_EQ(mean_lines.size(), apparent_lines.size());
    for (std::size_t k = 0; k < rows.size(); ++k) {
      SCOPED_TRACE(apparent_lines[k + 2]);
      const auto& row = rows[k];
      EXPECT_EQ(number(row, "equinox"), 1950.0);
      // Half the last printed digit: 0.005 min of time, 0.05'.
      EXPECT_NEAR(
          std::remainder(number(row, "ra_app_deg") - printed_ra(apparent_lines[k + 2]), 360.0) *
              4.0,
          0.0, 0.0051);
      EXPECT_NEAR((number(row, "dec_app_deg") - printed_dec(apparent_lines[k + 2])) * 60.0, 0.0,
                  0.051);
      EXPECT_NEAR(
          std::remainder(number(row, "ra_deg") - printed_ra(mean_lines[k + 2]), 360.0) * 4.0, 0.0,
          0.0051);
      EXPECT_NEAR((number(row, "dec_deg") - printed_dec(mean_lines[k + 2])) * 60.0, 0.0, 0.051);
      EXPECT_GE(number(row, "ra_app_deg"), 0.0);
      EXPECT_LT(number(row, "ra_app_deg"), 360.0);
    }
  }
}

// The header of each combination of the options: the dates in the table's
// time scale, then the columns of every table in their places, then those
// of the options: the sky at the site, the apparent place, the night's event.
TEST(SkyRowsEndToEnd, TheHeaderOfEachCombination) {
  const std::string tt = "name,date_tt,jd_tt,";
  const std::string ut = "name,date_ut,jd_ut,";
  const std::string rest =
      "ra_deg,dec_deg,equinox,delta_au,delta_km,r_au,elong_deg,phase_deg,v_mag,ra_rate_arcsec_min,"
      "dec_rate_arcsec_min,rate_arcsec_min";
  const std::string sky =
      ",altitude_deg,azimuth_deg,hour_angle_h,airmass,sun_altitude_deg,moon_altitude_deg,"
      "moon_distance_deg,moon_illuminated";
  const std::string pa = ",pa_deg";
  const std::string apparent = ",ra_app_deg,dec_app_deg";
  const std::string event = ",event";
  const std::vector<std::string> span = {"--from", "1990-01-01", "--to", "1990-01-02"};
  struct Case {
    std::vector<std::string> arguments;
    std::string header;
  };
  const std::vector<Case> cases = {
      {span, tt + rest + pa},
      {{"--apparent"}, tt + rest + pa + apparent},
      {{"--apparent", "--ut"}, ut + rest + pa + apparent},
      {{"--site", kLaPalma}, ut + rest + pa + sky},
      {{"--site", kLaPalma, "--apparent"}, ut + rest + pa + sky + apparent},
      {{"--site", kLaPalma, "--night", "1989-12-20"}, ut + rest + pa + sky + event},
      {{"--site", kLaPalma, "--night", "1989-12-20", "--apparent", "--pressure", "0"},
       ut + rest + pa + sky + apparent + event},
      {{"--site", kLaPalma, "--night", "1989-12-20", "--equinox", "2000"},
       ut + rest + pa + sky + event},
  };
  for (const Case& c : cases) {
    std::vector<std::string> arguments = c.arguments;
    if (std::find(arguments.begin(), arguments.end(), "--night") == arguments.end() &&
        std::find(arguments.begin(), arguments.end(), "--from") == arguments.end()) {
      arguments.insert(arguments.end(), span.begin(), span.end());
    }
    arguments.insert(arguments.end(), {"--format", "csv"});
    const RunOutput out = run_with(sample_file("01_ceres"), arguments);
    ASSERT_EQ(out.exit_status, 0) << out.error_stream;
    EXPECT_EQ(header_of(out.console), c.header) << c.header;
  }
}

}  // namespace
}  // namespace mpeph::testing
