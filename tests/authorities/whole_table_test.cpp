// Whole tables: every printed quantity of every row of mpeph's tables, for the
// sample objects of examples/ and for two hyperbolic comets, and tables for
// today's observer (UT, a site, J2000.0), against an ephemeris computed apart
// from the program (independent_ephemeris.h).
//   Authority: ERFA 2.0.0 eraEpv00, eraBp00, eraPmat76 (the Earth, in the
//   1950.0 axes), eraCal2jd / eraJd2cal (the dates), ERFA's speed of light;
//   the two-body motion by universal variables and the (H, G) law of Bowell
//   et al. (1989) written in the tests.
//   Span: the tables listed in kTables, 1900-2100.
//   Tolerance of each quantity: half a unit of its last printed digit, plus
//   what the Sun's measured gap can move it (the largest length D of the
//   difference vector between mpeph's Sun and ERFA's over 1900-2100, see
//   sun_test.cpp): D / Delta radians in direction and phase, D / R + D / Delta
//   in elongation, D in Delta, and the magnitude these move V by.  Added to D
//   is the object's motion over the gap of the two light-time constants
//   (mpeph's 0.0057756 day per AU against ERFA's) and over mpeph's light-time
//   tolerance of 1e-6 day.
//   The tables of the options: the observer by eraPvtob turned by eraGmst82
//   and precessed by eraPmat76 (erfa_reference.h), J2000.0 by eraPmat76;
//   the time scale by mpeph's own Delta T (checked apart, against published
//   values, in tests/time).  Their D is the Sun's gap measured at the row's
//   instant, plus 0.06 km for a site (the two precessions of its vector):
//   at the 0.0003 AU of Apophis in 2029 the gap of 1.4e-6 AU then still
//   allows 12' in direction, and the rows use up to 86 % of it.
#include <erfa.h>
#include <erfam.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numbers>
#include <optional>
#include <string>
#include <vector>

#include "astro/observer.h"
#include "astro/solar.h"
#include "authorities/erfa_reference.h"
#include "authorities/independent_ephemeris.h"
#include "support/hg_magnitude.h"
#include "support/run_mpeph.h"
#include "support/sample_lines.h"
#include "table/sky_columns.h"
#include "time/delta_t.h"

namespace mpeph::authorities {
namespace {

using ::mpeph::testing::crlf_lines;
using ::mpeph::testing::run_mpeph;
using ::mpeph::testing::RunOutput;
using ::mpeph::testing::sample_line;

constexpr double kMpephLightTimePerAu = 0.0057756;
constexpr double kMpephLightTimeTolerance = 1e-6;  // days

struct Table {
  const char* name;
  std::string element_line;  // the first line of ELS.IN
  std::string answers;       // the dialogue's answers
  double first_jd;           // the table it asks for (in UT under --ut or --site)
  double step;               // days
  // The options of a table for today's observer (then no dialogue), and
  // what they ask for: the dates in UT, the places seen from a site,
  // referred to J2000.0.
  std::vector<std::string> arguments{};
  bool universal_time = false;
  std::optional<astro::Site> site{};
  bool j2000 = false;
  // A catalogue line (then element_line holds it, named by --elements), and
  // its orbit as the catalogue defines it.
  std::optional<CatalogueOrbit> catalogue{};
};

constexpr double kDefaultFirst = 2447800.5;  // 1989 October 1.0, the default table
constexpr double kDefaultStep = 10.0;

// Two comets on open orbits, in the named layout (columns: name 1-9, H 11-15,
// epoch 17-22, days from perihelion to the epoch 23-30, omega 31-38,
// node 39-45, i 46-51, e 52-59, q 60-66).  Invented orbits, chosen so that
// mpeph solves the first by the hyperbolic form of Kepler's equation and the
// second, retrograde, by Gauss's near-parabolic method with its hand-over.
const char* const kHyperbolic =
    "HYPERBOLA  8.00 900101  -30.00  130.00 250.00 40.00  1.2000 1.1000";
const char* const kNearParabolic =
    "NEARPARAB  9.50 900615   10.00   30.00  75.00120.00  1.0100 0.5000";

// Two real comets as mpeph-els writes them, in the packed layout (columns:
// packed field 1-5, M1 6-10, days from perihelion to the epoch 11-20,
// omega 21-30, node 31-40, i 41-49, e 50-59, n unused 60-70, q 71-80 (an
// ellipse: -q), the comet law's slope 83-86, epoch 89-94).
// C/1995 O1 Hale-Bopp, an ellipse of a = 177 AU in the perihelion form, from
// the MPC's CometEls of 2022 August 24 (MPC 106342; Debian kstars-data,
// /usr/share/kstars/cometels.json.gz): T = 1997 March 29.6466 TT,
// q = 0.890662 AU, e = 0.994972, omega 130.4139, node 282.7613, i 89.2742
// (J2000.0), M1 = -2.0, n = 4.0.
const char* const kHaleBopp =
    "95O1 -2.00.353400000130.420115282.06281389.272209 .99497200 .000000000 -.8906620  4.00  "
    "970330";
// C/2023 A3 (Tsuchinshan-ATLAS), a hyperbola through perihelion and its
// approach of October 2024 (phase angle up to 172 degrees): T = 2024
// September 27.7405 TT, q = 0.391425 AU, e = 1.000105, omega 308.4916,
// node 21.5594, i 139.1136 (J2000.0), M1 = 8.0, n = 3.2, as widely published.
const char* const kTsuchinshanAtlas =
    "C23A3 8.00-9037.7405308.487142 20.857621139.107761.00010500 .000000000  .3914250  3.20  "
    "991231";
// Two sungrazing parabolas far from perihelion, where Gauss's cubic is
// solved in closed form: q = 0.001 AU, perihelion 1992 December 18, nine
// years out in 2002; a Kreutz-like orbit, q = 0.005 AU, perihelion 1993
// March 1, 39 years out in 2032.
const char* const kSungrazer = "SUNGRAZER 12.00 921218    0.00  100.00  50.00144.00  1.0000 0.0010";
const char* const kKreutzLike =
    "KREUTZ    10.00 930301    0.00   86.00   7.00144.00  1.0000 0.0050";

// Catalogue lines taken at their own epochs (--elements).  (1566) Icarus as
// MPCORB.DAT publishes it for the epoch 2025 November 21 (JD 2461000.5 TT):
// its perihelion passage the epoch less M / n, n by Kepler's third law from
// a with the Gaussian constant, q = a (1 - e).
CatalogueOrbit icarus_orbit() {
  constexpr double kGauss = 0.01720209895;
  const double a = 1.0780378;
  const double e = 0.8270057;
  const double n = kGauss / std::pow(a, 1.5) * kRadian;  // degrees per day
  return {a * (1.0 - e), e, 2461000.5 - 153.07893 / n, 31.43821, 87.95243, 22.80320, 16.53, 0.15};
}
// C/1995 O1 Hale-Bopp from the MPC's CometEls of 2022 August 24 (Debian
// kstars-data), and C/2023 A3 (Tsuchinshan-ATLAS) with the elements given
// above, in the CometEls columns without an epoch.
const char* const kTsuchinshanAtlasCometEls =
    "    CK23A030  2024 09 27.7405  0.391425  1.000105  308.4916   21.5594  139.1136          "
    "   8.0  3.2  C/2023 A3 (Tsuchinshan-ATLAS)";
double tt_of(int year, int month, double day) {
  double djm0 = 0.0;
  double djm = 0.0;
  eraCal2jd(year, month, static_cast<int>(day), &djm0, &djm);
  return djm0 + djm + (day - std::floor(day));
}

std::vector<Table> tables() {
  return {
      {"ceres_default", sample_line("01_ceres"), "\n\n", kDefaultFirst, kDefaultStep},
      {"ceres_1900_2099", sample_line("01_ceres"), "1900 01 01.5\n2099 12 31\n99.0\n", 2415021.0,
       99.0},
      {"vesta_default", sample_line("04_vesta_named"), "\n\n", kDefaultFirst, kDefaultStep},
      {"eros_default", sample_line("06_eros"), "\n\n", kDefaultFirst, kDefaultStep},
      // Eros near the Earth in January 1975 (0.174 AU at the closest row).
      {"eros_1975", sample_line("06_eros"), "1974 10 01\n1975 04 01\n02.5\n", 2442321.5, 2.5},
      {"austin_default", sample_line("16_austin_parabolic"), "\n\n", kDefaultFirst, kDefaultStep},
      // Through perihelion (April 9.9) and the approach to 0.25 AU in May.
      {"austin_1990", sample_line("16_austin_parabolic"), "1990 03 20\n1990 07 01\n02.5\n",
       2447970.5, 2.5},
      {"hyperbolic_1990", kHyperbolic, "1989 10 01\n1990 06 01\n04.0\n", 2447800.5, 4.0},
      {"near_parabolic_1990", kNearParabolic, "1990 01 01\n1990 12 31\n05.0\n", 2447892.5, 5.0},
      // Through its perihelion of 1997 March and its brightest days.
      {"hale_bopp_1997", kHaleBopp, "1996 09 01\n1997 09 01\n05.0\n", 2450327.5, 5.0},
      {"tsuchinshan_atlas_2024", kTsuchinshanAtlas, "2024 09 01\n2024 11 30\n01.0\n", 2460554.5,
       1.0},
      {"sungrazer_2002", kSungrazer, "2001 12 02\n2002 01 31\n05.0\n", 2452245.5, 5.0},
      {"kreutz_2032", kKreutzLike, "2032 01 01\n2032 12 31\n30.0\n", 2463232.5, 30.0},
      // Tables for today's observer.  (99942) Apophis through its approach
      // of 2029 April 13-14 (0.0003 AU; examples/README.md gives the
      // elements' source): from the Earth's centre in UT, from Cape Town,
      // from Mauna Kea in J2000.0; Eros through its approach of 1975 from
      // Greenwich.
      {"apophis_2029_ut",
       sample_line("99942_apophis_2029"),
       "",
       2462240.0,
       1.0 / 24.0,
       {"--from", "2029-04-13T12:00", "--to", "2029-04-14T12:00", "--step", "1h", "--ut"},
       true},
      {"apophis_2029_cape_town",
       sample_line("99942_apophis_2029"),
       "",
       2462240.0,
       1.0 / 24.0,
       {"--from", "2029-04-13T12:00", "--to", "2029-04-14T12:00", "--step", "1h", "--site",
        "-33.93,18.42,10"},
       true,
       astro::Site{-33.93, 18.42, 10.0}},
      {"apophis_2029_mauna_kea_j2000",
       sample_line("99942_apophis_2029"),
       "",
       2462240.25,
       1.0 / 48.0,
       {"--from", "2029-04-13T18:00", "--to", "2029-04-14T06:00", "--step", "30m", "--site",
        "19.82,-155.47,4205", "--equinox", "2000"},
       true,
       astro::Site{19.82, -155.47, 4205.0},
       true},
      {"icarus_catalogue_2025",
       ::mpeph::testing::kIcarusMpcorbLine,
       "",
       2460980.5,
       5.0,
       {"--elements", "ELS.IN", "--from", "2025-11-01", "--to", "2026-05-01", "--step", "5"},
       false,
       {},
       false,
       icarus_orbit()},
      {"hale_bopp_catalogue_1997",
       ::mpeph::testing::kHaleBoppCometElsLine,
       "",
       2450327.5,
       5.0,
       {"--elements", "ELS.IN", "--from", "1996-09-01", "--to", "1997-09-01", "--step", "5"},
       false,
       {},
       false,
       CatalogueOrbit{0.890662, 0.994972, tt_of(1997, 3, 29.6466), 130.4139, 282.7613, 89.2742,
                      -2.0, 4.0}},
      {"tsuchinshan_atlas_catalogue_2024",
       kTsuchinshanAtlasCometEls,
       "",
       2460554.5,
       1.0,
       {"--elements", "ELS.IN", "--from", "2024-09-01", "--to", "2024-11-30", "--step", "1"},
       false,
       {},
       false,
       CatalogueOrbit{0.391425, 1.000105, tt_of(2024, 9, 27.7405), 308.4916, 21.5594, 139.1136, 8.0,
                      3.2}},
      {"eros_1975_greenwich",
       sample_line("06_eros"),
       "",
       2442396.5,
       1.0,
       {"--from", "1974-12-15", "--to", "1975-02-15", "--site", "51.4779,-0.0015,46", "--step",
        "1"},
       true,
       astro::Site{51.4779, -0.0015, 46.0}},
  };
}

// The place of a table row by the independent ephemeris, in the table's
// time scale, from its point of view and in its axes.
ReferenceRow reference_for(const Table& t, const Conic& orbit, double jd) {
  const double tt = t.universal_time ? time::ut_to_tt(jd) : jd;
  astro::Vector3 observer{};
  if (t.site) {
    observer =
        observer_geocentric_1950(t.site->latitude_deg, t.site->longitude_deg, t.site->height_m, jd,
                                 tt, EarthRotation::mean_sidereal_time);
  }
  ReferenceRow ref = reference_row_seen_from(orbit, tt, observer);
  if (t.j2000) {
    double p_1950[3][3];
    eraPmat76(kJd1950, 0.0, p_1950);  // J2000.0 -> 1950.0
    double v[3];
    eraS2c(ref.ra_hours * 15.0 / kRadian, ref.dec_degrees / kRadian, v);
    double w[3];
    eraTrxp(p_1950, v, w);
    double ra = 0.0;
    double dec = 0.0;
    eraC2s(w, &ra, &dec);
    ref.ra_hours = eraAnp(ra) * kRadian / 15.0;
    ref.dec_degrees = dec * kRadian;
  }
  return ref;
}

// The part of a row's tolerance that is the Earth's: the Sun's gap (for a
// table of the options the gap measured at the row's own instant, which
// checks a close approach more tightly than the largest gap), and for a site
// what the two precessions of the site's vector differ by (0.06 km).
double earth_gap(const Table& t, double jd, double largest_sun_gap) {
  if (t.arguments.empty()) return largest_sun_gap;
  const double tt = t.universal_time ? time::ut_to_tt(jd) : jd;
  const double sun = length(difference(astro::solar_position(tt), sun_geocentric_1950(tt)));
  constexpr double kSitePrecessionGap = 0.06 / (ERFA_DAU / 1000.0);  // AU
  return sun + (t.site ? kSitePrecessionGap : 0.0);
}

double column(const std::string& row, std::size_t first, std::size_t last) {
  return std::stod(row.substr(first - 1, last - first + 1));
}

// One quantity's comparison over a table: the row where the difference goes
// furthest beyond the printed rounding.
struct Quantity {
  const char* name;
  const char* unit;
  double worst_excess = -INFINITY;  // |difference| - rounding
  double difference_there = 0.0;
  double allowance_there = 0.0;  // the Sun's share of the tolerance at that row
  std::string worst_row;
};

struct Check {
  const char* table;
  int row_number;
  const std::string& row;
  // Compares one printed value with its reference: within the printed
  // rounding plus the allowance for the Sun's gap.
  void operator()(Quantity& q, double printed, double reference, double rounding,
                  double allowance) const {
    const double difference = std::fabs(printed - reference);
    const double excess = difference - rounding;
    if (excess > q.worst_excess) {
      q.worst_excess = excess;
      q.difference_there = difference;
      q.allowance_there = allowance;
      q.worst_row = std::to_string(row_number) + ": " + row;
    }
    // 1e-9 of slack for the decimal rounding of the printed value itself.
    if (excess > allowance + 1e-9) {
      ADD_FAILURE() << table << ", row " << row_number << " (" << row << "): " << q.name
                    << " printed " << printed << ", reference " << reference << ", difference "
                    << difference << " " << q.unit << " exceeds the printed rounding " << rounding
                    << " plus the Sun's share " << allowance << " by " << excess - allowance;
    }
  }
};

TEST(AuthorityWholeTables, EveryPrintedQuantityWithinRoundingAndTheSunsGap) {
  const double sun_gap = sun_gap_1900_2100().max_vector_au;
  std::printf("  Sun's gap taken: %.3g AU (largest over 1900-2100)\n", sun_gap);
  double worst_over_all = -INFINITY;
  std::string worst_over_all_where;
  for (const Table& t : tables()) {
    SCOPED_TRACE(t.name);
    const RunOutput out = run_mpeph(
        {.els_in = t.element_line + "\r\n", .answers = t.answers, .arguments = t.arguments});
    ASSERT_EQ(out.exit_status, 0) << out.console;
    ASSERT_TRUE(out.eph_out.has_value());
    const std::vector<std::string> lines = crlf_lines(*out.eph_out);
    ASSERT_GT(lines.size(), 2u);
    const Conic orbit = t.catalogue ? conic_of_catalogue_orbit(*t.catalogue)
                                    : conic_of_element_line(t.element_line);
    Quantity date{"date", "day"};
    Quantity ra{"R.A.", "min of time"};
    Quantity dec{"Decl.", "arcmin"};
    Quantity delta{"Delta", "AU"};
    Quantity r{"r", "AU"};
    Quantity elong{"Elong.", "deg"};
    Quantity phase{"Phase", "deg"};
    Quantity mag{"V", "mag"};
    // A table with a site has the sky's columns after the classic 75.
    const bool with_site =
        std::find(t.arguments.begin(), t.arguments.end(), "--site") != t.arguments.end();
    const std::size_t width = with_site ? 75 + table::kSkyHeader.size() : 75;
    for (std::size_t k = 0; k + 2 < lines.size(); ++k) {
      ASSERT_EQ(lines[k + 2].size(), width) << lines[k + 2];
      const std::string row = lines[k + 2].substr(0, 75);
      const double jd = t.first_jd + static_cast<double>(k) * t.step;
      const Check check{t.name, static_cast<int>(k + 1), row};
      // The date column: the table date by ERFA's calendar.
      int y = 0;
      int m = 0;
      int d = 0;
      double fd = 0.0;
      ASSERT_EQ(eraJd2cal(jd, 0.0, &y, &m, &d, &fd), 0);
      const int printed_year = static_cast<int>(column(row, 1, 4));
      const int printed_month = static_cast<int>(column(row, 6, 7));
      const double printed_day = column(row, 9, 13);
      double djm0 = 0.0;
      double djm = 0.0;
      eraCal2jd(printed_year, printed_month, static_cast<int>(printed_day), &djm0, &djm);
      check(date, djm0 + djm + (printed_day - std::floor(printed_day)), jd, 0.005, 0.0);

      const ReferenceRow ref = reference_for(t, orbit, jd);
      // The Sun's gap, and the object's motion over the light-time gaps.
      const double motion = conic_speed(orbit, ref.r) *
                            (std::fabs(kMpephLightTimePerAu - light_time_per_au()) * ref.delta +
                             kMpephLightTimeTolerance);
      const double earth = earth_gap(t, jd, sun_gap);
      const double shift = earth + motion;    // AU
      const double turn = shift / ref.delta;  // radians
      const double cos_dec = std::cos(ref.dec_degrees / kRadian);

      // Right ascension: to 0.01 min of time; from 70 degrees of printed
      // declination to 0.1, from 85 to whole minutes.  The coarser forms
      // add half of the last digit shown, round to 0.01 and leave out the
      // digits beyond it, so their rounding is the shown digit's half plus
      // 0.005: 0.055 and 0.505 minutes.
      const double ra_hours = column(row, 15, 16);
      const double ra_minutes = column(row, 18, 22);
      const double printed_dec_degrees = column(row, 27, 28);
      const bool tenths = row[21] == ' ';
      const bool whole_minutes = tenths && row[20] == ' ';
      EXPECT_EQ(whole_minutes, printed_dec_degrees >= 85.0) << row;
      EXPECT_EQ(tenths, printed_dec_degrees >= 70.0) << row;
      const double ra_rounding = whole_minutes ? 0.505 : tenths ? 0.055 : 0.005;
      double ra_difference = (ra_hours + ra_minutes / 60.0 - ref.ra_hours) * 60.0;
      ra_difference -= 1440.0 * std::round(ra_difference / 1440.0);  // across 0h
      check(ra, ra_difference, 0.0, ra_rounding, turn * kRadian * 4.0 / cos_dec);
      // Declination: sign, degrees, minutes of arc.
      const double dec_sign = row[25] == '-' ? -1.0 : 1.0;
      const double dec_printed = dec_sign * (printed_dec_degrees + column(row, 30, 33) / 60.0);
      check(dec, dec_printed * 60.0, ref.dec_degrees * 60.0, 0.05, turn * kRadian * 60.0);
      if (k % 2 == 1) {
        // Every second row shows the date and the place alone.
        EXPECT_EQ(row.find_first_not_of(' ', 34), std::string::npos) << row;
        continue;
      }
      check(delta, column(row, 37, 42), ref.delta, 0.0005, shift);
      check(r, column(row, 46, 51), ref.r, 0.0005, motion);
      check(elong, column(row, 55, 59), ref.elongation, 0.05,
            (earth / ref.sun_distance + turn) * kRadian);
      check(phase, column(row, 63, 67), ref.phase_angle, 0.05, turn * kRadian);
      // V moves with log Delta and with the phase angle; a comet's with
      // log Delta and log r.
      const double phase_shift = turn * kRadian;
      const double v_gap =
          5.0 / std::numbers::ln10 * shift / ref.delta +
          (is_comet(orbit)
               ? 2.5 * orbit.slope / std::numbers::ln10 * motion / ref.r
               : std::fabs(::mpeph::testing::hg_phase_magnitude(orbit.slope,
                                                                ref.phase_angle + phase_shift) -
                           ::mpeph::testing::hg_phase_magnitude(orbit.slope, ref.phase_angle)));
      check(mag, column(row, 72, 75), ref.magnitude, 0.05, v_gap);
    }
    std::printf(
        "  %s, %zu rows; per quantity the largest excess over the printed rounding "
        "(the difference there; the Sun's allowance there):\n",
        t.name, lines.size() - 2);
    for (const Quantity* q : {&date, &ra, &dec, &delta, &r, &elong, &phase, &mag}) {
      std::printf("    %-7s %+.3g %s (%.4g; %.3g)  row %s\n", q->name, q->worst_excess, q->unit,
                  q->difference_there, q->allowance_there, q->worst_row.c_str());
      if (q->worst_excess > worst_over_all) {
        worst_over_all = q->worst_excess;
        worst_over_all_where = std::string(t.name) + " " + q->name + " " + q->unit +
                               ", allowance " + std::to_string(q->allowance_there) + ", row " +
                               q->worst_row;
      }
    }
  }
  std::printf("  worst excess over the printed rounding: %+.4g (%s)\n", worst_over_all,
              worst_over_all_where.c_str());
}

}  // namespace
}  // namespace mpeph::authorities
