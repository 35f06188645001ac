// Converted lines read back through mpeph's own element reader: the layout is
// recognised, and the perihelion passage is one of the source's own motion.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>

#include "elements/element_record.h"
#include "els/convert.h"
#include "time/calendar.h"

namespace {

using mpeph::els::convert_mpc_line;
using mpeph::els::ConvertedLine;
using mpeph::els::ConvertOptions;
using mpeph::els::FieldError;

// Gaussian constant in degrees per day.
constexpr double kGaussKDeg = 0.01720209895 * 180.0 / 3.14159265358979323846;

// MPC lines as published (truncated after the semimajor axis).
const char* const kIcarus =
    "01566   16.53  0.15 K25BL 153.07893   31.43821   87.95243   22.80320  0.8270057  "
    "0.88054806   1.0780378";
const char* const kSwiftTuttle =
    "0109P         1992 12 19.8047  0.979463  0.962634  153.2308  139.5093  113.3770  20240629"
    "   4.0  6.0  109P/Swift-Tuttle";

ConvertedLine convert(const std::string& line, ConvertOptions options = {}) {
  auto r = convert_mpc_line(line, options);
  if (const auto* e = std::get_if<FieldError>(&r)) {
    ADD_FAILURE() << e->field << ": " << e->reason;
    return {};
  }
  return std::get<ConvertedLine>(r);
}

mpeph::elements::OrbitElements read_back(const std::string& line) {
  const auto result = mpeph::elements::read_element_record(line);
  EXPECT_EQ(result.outcome, mpeph::elements::RecordOutcome::accepted) << line;
  return result.elements;
}

double perihelion_jd(const mpeph::elements::OrbitElements& e) {
  return mpeph::time::calendar_to_jd(e.orbit.perihelion.year, e.orbit.perihelion.month,
                                     e.orbit.perihelion.day);
}

double epoch_jd(const std::string& packed_line) {
  return mpeph::time::calendar_to_jd(1900 + std::stoi(packed_line.substr(88, 2)),
                                     std::stoi(packed_line.substr(90, 2)),
                                     std::stod(packed_line.substr(92, 2)));
}

// Whole revolutions of Kepler's mean motion of a from the perihelion passage t
// to the source's mean anomaly m0 at t0: an integer for a passage of the
// source's own motion.
double revolutions(double t, double t0, double m0, double a) {
  return (kGaussKDeg / std::pow(a, 1.5) * (t0 - t) - m0) / 360.0;
}

TEST(ElsLine, PackedLineCarriesAPassageOfTheSourceMotionNearItsEpoch) {
  const ConvertedLine out = convert(kIcarus);
  ASSERT_EQ(out.text.size(), 94u);
  EXPECT_EQ(out.text[72], '.');  // column 73: mpeph takes the packed layout
  const auto e = read_back(out.text);
  EXPECT_EQ(e.name, "01566    ");
  EXPECT_DOUBLE_EQ(e.abs_magnitude, 16.53);
  EXPECT_DOUBLE_EQ(e.slope, 0.15);
  EXPECT_NEAR(e.orbit.q, (1.0 - 0.8270057) * 1.0780378, 1e-12);
  const double t = perihelion_jd(e);
  const double k = revolutions(t, 2461000.5, 153.07893, 1.0780378);  // epoch 2025 Nov 21.0
  // A whole number of revolutions: 1e-8 of one is 0.0000036 degree.
  EXPECT_NEAR(k, std::round(k), 1e-8);
  // The epoch is the day of 1999 nearest to that passage.
  EXPECT_LE(std::abs(epoch_jd(out.text) - t), 0.5);
  EXPECT_EQ(out.text.substr(88, 2), "99");
  EXPECT_TRUE(out.warnings.empty());
  EXPECT_LT(out.read_back_arcseconds, 0.1);
}

TEST(ElsLine, EpochOptionSetsTheEpochAndThePassageNearestToIt) {
  ConvertOptions options;
  options.epoch = mpeph::time::CalendarDate{1995, 7, 4.0};
  const ConvertedLine moved = convert(kIcarus, options);
  EXPECT_EQ(moved.text.substr(88), "950704");
  const double t = perihelion_jd(read_back(moved.text));
  const double k = revolutions(t, 2461000.5, 153.07893, 1.0780378);
  EXPECT_NEAR(k, std::round(k), 1e-8);
  // Within half a period (204 days) of the epoch.
  EXPECT_LE(std::abs(t - 2449902.5), 0.5 * 360.0 / 0.88054806);
  EXPECT_LT(moved.read_back_arcseconds, 0.1);
}

TEST(ElsLine, SemimajorAxisOfTenOrMoreKeepsThePointInColumn73) {
  // (2060) Chiron-like orbit, a = 13.7 AU, n = k a^-1.5.
  const std::string line =
      "02060    6.49  0.15 K25BL 128.79016  339.47523  209.21760    6.92617  0.3785326  "
      "0.01945366  13.6920512";
  const ConvertedLine out = convert(line);
  EXPECT_EQ(out.text[72], '.');
  EXPECT_NEAR(read_back(out.text).orbit.q, (1.0 - 0.3785326) * 13.6920512, 1e-9);
}

TEST(ElsLine, NamedLayoutOnRequestSaysWhatItLoses) {
  ConvertOptions options;
  options.named = true;
  const ConvertedLine out = convert(kSwiftTuttle, options);
  // A named-layout line's fields end at column 66, so column 73 cannot hold
  // the point; its epoch moved by two-body motion, the mark stands in column 81.
  EXPECT_EQ(out.text.size(), 81u);
  EXPECT_EQ(out.text.substr(66, 14), std::string(14, ' '));
  EXPECT_EQ(out.text[80], '*');
  const auto e = read_back(out.text);
  EXPECT_EQ(e.name, "109P     ");
  EXPECT_DOUBLE_EQ(e.slope, 0.25);
  // Every field uses its whole width: e in eight columns with seven decimals.
  EXPECT_EQ(out.text.substr(51, 8), ".9626340");
  bool g_warning = false, figure_warning = false;
  for (const auto& w : out.warnings) {
    g_warning = g_warning || w.find("becomes 0.25") != std::string::npos;
    figure_warning = figure_warning || w.find("read back by mpeph") != std::string::npos;
  }
  EXPECT_TRUE(g_warning);
  EXPECT_EQ(figure_warning, out.read_back_arcseconds > 0.1);
}

// A hyperbolic and a parabolic comet: q in the semimajor-axis field and the
// days from perihelion in the mean-anomaly field.
TEST(ElsLine, OpenOrbitCarriesQAndDaysFromPerihelion) {
  struct Case {
    const char* line;
    double q, e, passage_jd;
  };
  const Case cases[] = {
      {"    CJ80E010  1982 03 12.5000  3.363900  1.057300  135.0000  114.6000    1.6600  19820315"
       "   5.0  4.0",
       3.3639, 1.0573, 2445041.0},
      {"    CJ89X010  1990 04 09.9138  0.349428  1.000000   61.5709   75.3043   58.9370"
       "             6.0  4.0",
       0.349428, 1.0, 2447991.4138},
  };
  for (const Case& c : cases) {
    const ConvertedLine out = convert(c.line);
    ASSERT_EQ(out.text.size(), 94u) << c.line;
    EXPECT_EQ(out.text[72], '.');
    const auto e = read_back(out.text);
    EXPECT_EQ(e.name, c.line[7] == '0' ? "1980 E1  " : "1989 X1  ");
    EXPECT_DOUBLE_EQ(e.orbit.e, c.e);
    EXPECT_NEAR(e.orbit.q, c.q, 1e-12);
    EXPECT_NEAR(perihelion_jd(e), c.passage_jd, 1e-6);
    // The epoch is the day nearest to the passage.
    EXPECT_LE(std::abs(epoch_jd(out.text) - c.passage_jd), 0.5);
  }
}

}  // namespace

namespace {

// The epoch is the day nearest to a passage wherever in the month that falls;
// a calendar day computed as 31.9999999 once became the day 32 that mpeph
// rejects.  The record of this generated orbit hit it; the sweep of the mean
// anomaly moves the passage through every part of a day.
TEST(ElsLine, EpochIsAlwaysARealDay) {
  std::string line =
      "00039   10.39  0.15 K25BL  33.03000  320.70000  150.90000    0.39000  0.3493292  "
      "0.14505017   3.5874888";
  for (int m = 0; m < 360; ++m) {
    char text[16];
    std::snprintf(text, sizeof text, "%9.5f", m + 0.03);
    line.replace(26, 9, text);
    const auto r = convert_mpc_line(line, {});
    const auto* c = std::get_if<ConvertedLine>(&r);
    ASSERT_NE(c, nullptr) << line << ": " << std::get<FieldError>(r).reason;
    const int day = std::stoi(c->text.substr(92, 2));
    EXPECT_GE(day, 1) << c->text;
    EXPECT_LE(day, 31) << c->text;
    EXPECT_LT(c->read_back_arcseconds, 0.1) << c->text;
  }
}

}  // namespace

namespace {

// From the MPC's CometEls of 2022 August 24 as Debian's kstars-data ships it
// (/usr/share/kstars/cometels.json.gz), written in the CometEls columns.
const char* const kHaleBopp =
    "    CJ95O010  1997 03 29.6466  0.890662  0.994972  130.4139  282.7613   89.2742  20220824"
    "  -2.0  4.0  C/1995 O1 (Hale-Bopp)";
const char* const kCineos =
    "0167P         2001 05  8.5678 11.849449  0.270492  344.7611  295.7105   19.1094  20220824"
    "   9.5  2.0  167P/CINEOS";
const char* const kLoneos =
    "0359P         2027 08 21.7605  3.135683  0.324203  200.2447  149.7546   10.2668  20220824"
    "  13.5  4.0  359P/LONEOS";
// Minor planets beyond 100 AU, made up (n = k a^-1.5): a = 250 AU with
// q = 2.5 AU, of the kind of the damocloid 2005 VX3, and a = 506 AU with
// q = 75.9 AU, of the kind of (90377) Sedna.
const char* const kDamocloid =
    "K05V03X 14.00  0.15 K25BL 359.10000  160.00000  200.00000  112.00000  0.9900000  "
    "0.00024934 250.0000000";
const char* const kSednaLike =
    "90377    1.50  0.15 K25BL 358.00000  311.30000  144.40000   11.90000  0.8500000  "
    "0.00008659 506.0000000";

// A comet's ellipse goes in by -q and the days from its published T: q, T,
// e, M1 and the slope n read back as the catalogue gives them.
TEST(ElsLine, CometEllipseCarriesMinusQAndItsPublishedPerihelionTime) {
  const ConvertedLine out = convert(kHaleBopp);
  ASSERT_EQ(out.text.size(), 94u);
  EXPECT_EQ(out.text[72], '.');
  EXPECT_EQ(out.text.substr(70, 10), " -.8906620");
  const auto e = read_back(out.text);
  EXPECT_NEAR(e.orbit.q, 0.890662, 1e-15);
  EXPECT_EQ(e.orbit.e, 0.994972);
  // 1997 March 29.6466 = JD 2450537.1466; the calendar date read back
  // holds it to the 5e-10 day of the date's own split.
  EXPECT_NEAR(perihelion_jd(e), 2450537.1466, 1e-9);
  EXPECT_EQ(e.abs_magnitude, -2.0);
  EXPECT_EQ(e.slope, 4.0);  // the comet law's n
  // The epoch is the day nearest to T: 1997 March 30.0.
  EXPECT_EQ(out.text.substr(88), "970330");
  EXPECT_LT(out.read_back_arcseconds, 0.1);
}

// Where the perihelion form cannot carry the comet (a q of 10 AU or more in
// the packed layout, or a T whose days to a 1999 epoch lose decimals) an
// ellipse below 100 AU goes in by a and M; the named layout, whose day
// field has two decimals, takes a and M likewise.
TEST(ElsLine, CometEllipseTheFormCannotCarryGoesInByAxisAndMeanAnomaly) {
  ConvertOptions named;
  named.named = true;
  const struct {
    const char* what;
    const char* line;
    ConvertOptions options;
    double q;
  } cases[] = {{"q of 11.8 AU", kCineos, {}, 11.849449},
               {"T in 2027", kLoneos, {}, 3.135683},
               {"named layout", kLoneos, named, 3.135683}};
  for (const auto& c : cases) {
    const ConvertedLine out = convert(c.line, c.options);
    const auto e = read_back(out.text);
    const std::size_t axis = c.options.named ? 59 : 70;
    EXPECT_EQ(out.text.find('-', axis), std::string::npos) << c.what << ": " << out.text;
    EXPECT_NEAR(e.orbit.q, c.q, 2e-5) << c.what;
    EXPECT_EQ(e.slope, c.options.named ? 0.25 : std::stod(std::string(c.line).substr(96, 4)))
        << c.what;
  }
}

// A minor planet beyond 100 AU goes in by its q = (1 - e) a and the
// perihelion time of its M and n, where the layout holds q: below 10 AU in
// the packed layout, below 100 AU in the named one.
TEST(ElsLine, EllipseBeyond100AuGoesInByItsPerihelionDistance) {
  const ConvertedLine packed = convert(kDamocloid);
  EXPECT_EQ(packed.text.substr(70, 10), "-2.5000000");
  const auto e = read_back(packed.text);
  EXPECT_NEAR(e.orbit.q, 2.5, 1e-12);
  EXPECT_EQ(e.slope, 0.15);  // the (H, G) law's G
  // T = epoch - M / n, M = 359.1 - 360 degrees, n = k a^-1.5 = 0.000249341209
  // degree per day (by hand), to the 0.001 day that the days field holds.
  EXPECT_NEAR(perihelion_jd(e), 2461000.5 + 0.9 / 0.000249341209, 1e-3);
  EXPECT_LT(packed.read_back_arcseconds, 0.1);

  ConvertOptions options;
  options.named = true;
  const ConvertedLine named = convert(kSednaLike, options);
  EXPECT_EQ(named.text.substr(59, 7), "-75.900");
  EXPECT_NEAR(read_back(named.text).orbit.q, 75.9, 1e-9);
}

}  // namespace
