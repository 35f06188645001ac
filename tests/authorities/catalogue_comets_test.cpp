// Every comet of a current catalogue, through mpeph-els and mpeph, against an
// ephemeris of the catalogue's own orbit computed apart from both programs.
//   Source: the MPC's CometEls of 2022 August 24 (952 comets), as Debian's
//   kstars-data ships it: /usr/share/kstars/cometels.json.gz, every field of
//   CometEls as JSON.  The test is skipped where that file is missing.
//   Authority: the orbit (J2000.0 ecliptic) placed in mpeph's 1950.0 axes by
//   ERFA 2.0.0 (eraObl80 at J2000.0, eraPmat76 to 1950.0), moved by the
//   universal-variable two-body motion of independent_ephemeris.h, the Earth
//   by eraEpv00; V by the comet law m1 = M1 + 5 log10 Delta + 2.5 n log10 r.
//   Tables: the source epoch and a year either side, every 20 days; and the
//   perihelion passage and 100 days either side, every 10 days.
//   Tolerance of each quantity: half a unit of its printed digit, plus the
//   share of the Sun's measured gap and of the light-time constants
//   (whole_table_test.cpp), plus the read-back criterion of mpeph-els: the
//   converted orbit may stray 0.1" (seen from the Sun) from the catalogue's.
//   What mpeph cannot be given (e >= 3; q >= 10 AU with a >= 100 AU in the
//   packed layout) must be refused by mpeph-els; nothing else may be.
#include <erfa.h>
#include <erfam.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

#include "authorities/erfa_reference.h"
#include "authorities/independent_ephemeris.h"
#include "els/convert.h"
#include "support/run_mpeph.h"

namespace mpeph::authorities {
namespace {

using ::mpeph::testing::crlf_lines;
using ::mpeph::testing::run_mpeph;
using ::mpeph::testing::RunOutput;

constexpr const char* kCatalogue = "/usr/share/kstars/cometels.json.gz";
constexpr double kArcsecond = 1.0 / 206264.80624709636;  // radians
constexpr double kReadBackLimit = 0.1 * kArcsecond;
constexpr double kMpephLightTimePerAu = 0.0057756;
constexpr double kMpephLightTimeTolerance = 1e-6;  // days

// One comet of the catalogue: its fields by name, numbers and texts apart.
struct Entry {
  std::map<std::string, double> numbers;
  std::map<std::string, std::string> texts;
  double number(const std::string& key) const {
    const auto it = numbers.find(key);
    return it == numbers.end() ? NAN : it->second;
  }
  bool has(const std::string& key) const { return numbers.count(key) || texts.count(key); }
};

// The catalogue's flat objects: "key": number or "key": "text".
std::vector<Entry> parse_catalogue(const std::string& json) {
  std::vector<Entry> entries;
  std::size_t at = 0;
  while ((at = json.find('{', at)) != std::string::npos) {
    const std::size_t end = json.find('}', at);
    Entry entry;
    std::size_t k = at;
    while ((k = json.find('"', k)) != std::string::npos && k < end) {
      const std::size_t key_end = json.find('"', k + 1);
      const std::string key = json.substr(k + 1, key_end - k - 1);
      std::size_t v = json.find_first_not_of(" \t\r\n:", key_end + 1);
      if (json[v] == '"') {
        const std::size_t text_end = json.find('"', v + 1);
        entry.texts[key] = json.substr(v + 1, text_end - v - 1);
        k = text_end + 1;
      } else {
        std::size_t used = 0;
        entry.numbers[key] = std::stod(json.substr(v, 40), &used);
        k = v + used;
      }
    }
    entries.push_back(std::move(entry));
    at = end;
  }
  return entries;
}

std::string read_catalogue() {
  std::string text;
  const std::string command = std::string("gzip -dc ") + kCatalogue;
  const std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
  if (!pipe) return text;
  char block[1 << 16];
  std::size_t n = 0;
  while ((n = std::fread(block, 1, sizeof block, pipe.get())) > 0) text.append(block, n);
  return text;
}

// The entry as a line of CometEls.txt, in its published columns.
std::string comet_els_line(const Entry& c) {
  char line[256];
  const auto text = [&](const char* key) {
    const auto it = c.texts.find(key);
    return it == c.texts.end() ? std::string() : it->second;
  };
  char number[8] = "    ";
  if (c.has("Comet_num")) std::snprintf(number, sizeof number, "%04d", int(c.number("Comet_num")));
  char epoch[16] = "        ";
  if (c.has("Epoch_year")) {
    std::snprintf(epoch, sizeof epoch, "%04d%02d%02d", int(c.number("Epoch_year")),
                  int(c.number("Epoch_month")), int(c.number("Epoch_day")));
  }
  std::snprintf(line, sizeof line,
                "%s%s%7s  %04d %02d %7.4f %9.6f  %8.6f  %8.4f  %8.4f  %8.4f  %s  %4.1f %4.1f  %s",
                number, text("Orbit_type").c_str(), text("Provisional_packed_desig").c_str(),
                int(c.number("Year_of_perihelion")), int(c.number("Month_of_perihelion")),
                c.number("Day_of_perihelion"), c.number("Perihelion_dist"), c.number("e"),
                c.number("Peri"), c.number("Node"), c.number("i"), epoch, c.number("H"),
                c.number("G"), text("Designation_and_name").c_str());
  return line;
}

double jd_of(int year, int month, double day) {
  double djm0 = 0.0;
  double djm = 0.0;
  eraCal2jd(year, month, static_cast<int>(day), &djm0, &djm);
  return djm0 + djm + (day - std::floor(day));
}

// The catalogue's orbit in mpeph's axes: orbit plane -> J2000.0 ecliptic ->
// J2000.0 equator (eraObl80) -> 1950.0 equator (eraPmat76).
Conic catalogue_conic(const Entry& c) {
  Conic o;
  o.q = c.number("Perihelion_dist");
  o.e = c.number("e");
  o.perihelion_jd = jd_of(int(c.number("Year_of_perihelion")), int(c.number("Month_of_perihelion")),
                          c.number("Day_of_perihelion"));
  o.abs_magnitude = c.number("H");
  o.slope = c.number("G");
  double r[3][3];
  eraIr(r);
  eraRz(-c.number("Peri") * ERFA_DD2R, r);
  eraRx(-c.number("i") * ERFA_DD2R, r);
  eraRz(-c.number("Node") * ERFA_DD2R, r);
  eraRx(-eraObl80(ERFA_DJ00, 0.0), r);
  double p76[3][3];
  eraPmat76(kJd1950, 0.0, p76);
  double m[3][3];
  eraRxr(p76, r, m);
  o.p = {m[0][0], m[1][0], m[2][0]};
  o.q_axis = {m[0][1], m[1][1], m[2][1]};
  return o;
}

double column(const std::string& row, std::size_t first, std::size_t last) {
  return std::stod(row.substr(first - 1, last - first + 1));
}

// The largest excess of a quantity over its printed rounding, in units of
// its allowance (above 1: out of tolerance), and where.
struct Worst {
  double ratio = 0.0;
  double excess = -INFINITY;
  std::string where;
};

struct Tally {
  std::map<std::string, Worst> worst;
  int failures = 0;
  void check(const char* quantity, double difference, double rounding, double allowance,
             const std::string& where) {
    const double excess = std::fabs(difference) - rounding;
    const double ratio = excess / allowance;
    Worst& w = worst[quantity];
    if (excess > w.excess) w.excess = excess;
    if (ratio > w.ratio) w = {ratio, std::max(excess, w.excess), where};
    if (excess > allowance + 1e-9 && ++failures <= 20) {
      ADD_FAILURE() << where << ": " << quantity << " off by " << difference << ", rounding "
                    << rounding << ", allowance " << allowance;
    }
  }
};

std::string answers_for(double first_jd, double last_jd, const char* step) {
  int y = 0, m = 0, d = 0, y2 = 0, m2 = 0, d2 = 0;
  double f = 0.0;
  eraJd2cal(first_jd, 0.0, &y, &m, &d, &f);
  eraJd2cal(last_jd, 0.0, &y2, &m2, &d2, &f);
  char text[64];
  std::snprintf(text, sizeof text, "%04d %02d %02d\n%04d %02d %02d\n%s\n", y, m, d, y2, m2, d2,
                step);
  return text;
}

// Compares every full row of one table with the reference.
void compare_table(const std::string& name, const std::string& els_line, const Conic& orbit,
                   double from_jd, double last_jd, double step, const char* step_text,
                   double sun_gap, Tally& tally, int& rows) {
  const double first_jd = std::floor(from_jd - 0.5) + 0.5;  // 0h: the dialogue takes days
  const RunOutput out = run_mpeph(
      {.els_in = els_line + "\r\n", .answers = answers_for(first_jd, last_jd, step_text)});
  ASSERT_EQ(out.exit_status, 0) << name << ": " << out.console << out.error_stream;
  const std::vector<std::string> lines = crlf_lines(*out.eph_out);
  for (std::size_t k = 0; k + 2 < lines.size(); k += 2) {
    const std::string& row = lines[k + 2];
    const double jd = first_jd + static_cast<double>(k) * step;
    const ReferenceRow ref = reference_row(orbit, jd);
    const std::string where = name + ": " + row;
    // The Sun's gap and the light-time gaps, and the converted orbit's
    // allowed stray of 0.1" seen from the Sun.
    const double motion = conic_speed(orbit, ref.r) *
                          (std::fabs(kMpephLightTimePerAu - light_time_per_au()) * ref.delta +
                           kMpephLightTimeTolerance);
    const double stray = kReadBackLimit * ref.r;
    const double shift = sun_gap + motion + stray;  // AU
    const double turn = shift / ref.delta;          // radians
    const bool tenths = row[21] == ' ';
    const bool whole_minutes = tenths && row[20] == ' ';
    const double ra_rounding = whole_minutes ? 0.505 : tenths ? 0.055 : 0.005;
    double ra = (column(row, 15, 16) + column(row, 18, 22) / 60.0 - ref.ra_hours) * 60.0;
    ra -= 1440.0 * std::round(ra / 1440.0);
    const double cos_dec = std::cos(ref.dec_degrees / kRadian);
    tally.check("R.A. (min)", ra, ra_rounding, turn * kRadian * 4.0 / cos_dec, where);
    const double sign = row[25] == '-' ? -1.0 : 1.0;
    const double dec = sign * (column(row, 27, 28) + column(row, 30, 33) / 60.0);
    tally.check("Decl. (')", (dec - ref.dec_degrees) * 60.0, 0.05, turn * kRadian * 60.0, where);
    tally.check("Delta (AU)", column(row, 37, 42) - ref.delta, 0.0005, shift, where);
    tally.check("r (AU)", column(row, 46, 51) - ref.r, 0.0005, motion + stray, where);
    tally.check("Elong. (deg)", column(row, 55, 59) - ref.elongation, 0.05,
                (sun_gap / ref.sun_distance + turn) * kRadian, where);
    tally.check("Phase (deg)", column(row, 63, 67) - ref.phase_angle, 0.05,
                (turn + (motion + stray) / ref.r) * kRadian, where);
    // The comet law: V moves with log Delta and log r alone.
    const double v_allowance = 5.0 / std::numbers::ln10 * shift / ref.delta +
                               2.5 * orbit.slope / std::numbers::ln10 * (motion + stray) / ref.r;
    tally.check("V (mag)", column(row, 72, 75) - ref.magnitude, 0.05, v_allowance, where);
    ++rows;
  }
}

// What mpeph cannot be given, in the packed layout.
bool beyond_the_limits(const Conic& o) {
  if (o.e >= 3.0) return true;
  return o.e < 1.0 && o.q / (1.0 - o.e) >= 100.0 && o.q >= 10.0;
}

TEST(AuthorityCatalogueComets, EveryCometWithinTheLimitsTablesWithinRounding) {
  const std::vector<Entry> comets = parse_catalogue(read_catalogue());
  if (comets.empty()) GTEST_SKIP() << kCatalogue << " is missing (Debian package kstars-data)";
  const double sun_gap = sun_gap_1900_2100().max_vector_au;
  Tally tally;
  int converted = 0, refused = 0, rows = 0;
  double worst_read_back = 0.0;
  std::string worst_read_back_at;
  for (const Entry& c : comets) {
    const std::string line = comet_els_line(c);
    const Conic orbit = catalogue_conic(c);
    const auto result = els::convert_mpc_line(line, {});
    if (const auto* e = std::get_if<els::FieldError>(&result)) {
      EXPECT_TRUE(beyond_the_limits(orbit)) << line << "\n" << e->field << ": " << e->reason;
      ++refused;
      continue;
    }
    EXPECT_FALSE(beyond_the_limits(orbit)) << line;
    const auto& els_line = std::get<els::ConvertedLine>(result);
    ++converted;
    if (els_line.read_back_arcseconds > worst_read_back) {
      worst_read_back = els_line.read_back_arcseconds;
      worst_read_back_at = line;
    }
    const double epoch = c.has("Epoch_year")
                             ? jd_of(int(c.number("Epoch_year")), int(c.number("Epoch_month")),
                                     c.number("Epoch_day"))
                             : orbit.perihelion_jd;
    const std::string name = c.texts.at("Designation_and_name");
    compare_table(name + " (epoch)", els_line.text, orbit, epoch - 365.0, epoch + 365.0, 20.0,
                  "20.0", sun_gap, tally, rows);
    compare_table(name + " (perihelion)", els_line.text, orbit, orbit.perihelion_jd - 100.0,
                  orbit.perihelion_jd + 100.0, 10.0, "10.0", sun_gap, tally, rows);
  }
  std::printf(
      "  %zu comets: %d converted and tabled (%d full rows), %d refused (beyond the "
      "limits)\n",
      comets.size(), converted, rows, refused);
  std::printf("  worst read-back figure of mpeph-els: %.4f\" (%s)\n", worst_read_back,
              worst_read_back_at.c_str());
  std::printf(
      "  per quantity, the largest excess over the printed rounding, and the row that "
      "comes nearest to its tolerance (the excess there over the tolerance's share):\n");
  for (const auto& [quantity, w] : tally.worst) {
    if (w.where.empty()) {
      std::printf("    %-13s %+.3g: within the printed rounding on every row\n", quantity.c_str(),
                  w.excess);
    } else {
      std::printf("    %-13s %+.3g; %.3f of the tolerance at %s\n", quantity.c_str(), w.excess,
                  w.ratio, w.where.c_str());
    }
  }
}

}  // namespace
}  // namespace mpeph::authorities
