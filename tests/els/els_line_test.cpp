// Converted lines read back through mpeph's own element reader: the layout is
// recognised and the perihelion passage and distance are those of the source.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "convert.h"
#include "elements/element_record.h"
#include "time/calendar.h"

namespace {

using mpeph::els::convert_mpc_line;
using mpeph::els::ConvertOptions;
using mpeph::els::ElsLine;
using mpeph::els::FieldError;

constexpr double kGaussKDeg = 0.01720209895 * 180.0 / 3.14159265358979323846;

// MPC lines as published (truncated after the semimajor axis).
const char* const kIcarus =
    "01566   16.53  0.15 K25BL 153.07893   31.43821   87.95243   22.80320  0.8270057  "
    "0.88054806   1.0780378";
const char* const kSwiftTuttle =
    "0109P         1992 12 19.8047  0.979463  0.962634  153.2308  139.5093  113.3770  20240629"
    "   4.0  6.0  109P/Swift-Tuttle";

ElsLine convert(const std::string& line, ConvertOptions options = {}) {
  auto r = convert_mpc_line(line, options);
  if (const auto* e = std::get_if<FieldError>(&r)) {
    ADD_FAILURE() << e->field << ": " << e->reason;
    return {};
  }
  return std::get<ElsLine>(r);
}

mpeph::elements::OrbitElements read_back(const std::string& line) {
  std::string record = line;
  record.resize(94, ' ');
  const auto result = mpeph::elements::read_element_record(record);
  EXPECT_EQ(result.outcome, mpeph::elements::RecordOutcome::accepted) << line;
  return result.elements;
}

double perihelion_jd(const mpeph::elements::OrbitElements& e) {
  return mpeph::time::calendar_to_jd(e.perihelion_year, e.perihelion_month, e.perihelion_day);
}

// The perihelion passage of the source nearest to jd, by counting whole
// periods from the passage the source line implies.
double nearest_passage(double source_passage, double period, double jd) {
  return source_passage + std::round((jd - source_passage) / period) * period;
}

TEST(ElsLine, MovedEpochKeepsThePerihelionPassageInThePackedLayout) {
  const ElsLine out = convert(kIcarus);
  ASSERT_EQ(out.text.size(), 94u);
  EXPECT_EQ(out.text[72], '.');              // column 73: mpeph takes the packed layout
  EXPECT_EQ(out.text.substr(88), "900101");  // source epoch 2025: moved to 1990 January 1
  const auto e = read_back(out.text);
  EXPECT_EQ(e.name, "01566    ");
  EXPECT_DOUBLE_EQ(e.abs_magnitude, 16.53);
  EXPECT_DOUBLE_EQ(e.slope, 0.15);
  EXPECT_NEAR(e.perihelion_distance, (1.0 - 0.8270057) * 1.0780378, 1e-12);
  const double epoch_2025 = 2461000.5;  // 2025 November 21.0 TT
  const double passage = epoch_2025 - 153.07893 / 0.88054806;
  const double expected = nearest_passage(passage, 360.0 / 0.88054806, 2447892.5);
  EXPECT_NEAR(perihelion_jd(e), expected, 1e-5);
  EXPECT_TRUE(out.warnings.empty());
}

TEST(ElsLine, EpochInsideTheCenturyIsKeptAndEpochOptionOverridesIt) {
  std::string line = kIcarus;
  line.replace(20, 5, "J899A");  // 1989 September 10
  EXPECT_EQ(convert(line).text.substr(88), "890910");
  ConvertOptions options;
  options.epoch = mpeph::time::CalendarDate{1995, 7, 4.0};
  const ElsLine moved = convert(line, options);
  EXPECT_EQ(moved.text.substr(88), "950704");
  const double passage = 2447779.5 - 153.07893 / 0.88054806;
  const double expected = nearest_passage(passage, 360.0 / 0.88054806, 2449902.5);
  EXPECT_NEAR(perihelion_jd(read_back(moved.text)), expected, 1e-5);
}

TEST(ElsLine, SemimajorAxisOfTenOrMoreKeepsThePointInColumn73) {
  // (2060) Chiron-like orbit, a = 13.7 AU.
  const std::string line =
      "02060    6.49  0.15 K25BL 128.79016  339.47523  209.21760    6.92617  0.3785326  "
      "0.01941244  13.6920512";
  const ElsLine out = convert(line);
  EXPECT_EQ(out.text[72], '.');
  EXPECT_NEAR(read_back(out.text).perihelion_distance, (1.0 - 0.3785326) * 13.6920512, 1e-9);
}

TEST(ElsLine, CometEllipseInTheNamedLayoutKeepsItsPerihelionPassage) {
  const ElsLine out = convert(kSwiftTuttle);
  // A named-layout line ends at column 66, so column 73 cannot hold the point.
  EXPECT_TRUE(out.text.size() < 73 || out.text[72] != '.');
  const auto e = read_back(out.text);
  EXPECT_EQ(e.name, "109P     ");
  EXPECT_DOUBLE_EQ(e.slope, 0.25);
  // The named layout keeps e and a to 4 decimals; a is chosen for the
  // rounded e so that q keeps the source value to the rounding of a.
  EXPECT_NEAR(e.perihelion_distance, 0.979463, (1.0 - 0.9626) * 0.00005 + 1e-12);
  // The mean anomaly is written for the mean motion mpeph forms from the
  // rounded a, so the passage moves only by the 0.005 degree of M's rounding.
  const double a = 0.979463 / (1.0 - 0.962634);
  const double n = kGaussKDeg / std::pow(a, 1.5);
  EXPECT_NEAR(perihelion_jd(e), 2448975.8047, 0.006 / n);
  bool named_warning = false, g_warning = false;
  for (const auto& w : out.warnings) {
    named_warning = named_warning || w.find("0.01 degree") != std::string::npos;
    g_warning = g_warning || w.find("no G") != std::string::npos;
  }
  EXPECT_TRUE(named_warning);
  EXPECT_TRUE(g_warning);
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
       "            6.0  4.0",
       0.349428, 1.0, 2447991.4138},
  };
  for (const Case& c : cases) {
    const ElsLine out = convert(c.line);
    ASSERT_EQ(out.text.size(), 94u) << c.line;
    EXPECT_EQ(out.text[72], '.');
    const auto e = read_back(out.text);
    EXPECT_EQ(e.name, c.line[7] == '0' ? "1980 E1  " : "1989 X1  ");
    EXPECT_DOUBLE_EQ(e.eccentricity, c.e);
    EXPECT_NEAR(e.perihelion_distance, c.q, 1e-12);
    EXPECT_NEAR(perihelion_jd(e), c.passage_jd, 1e-6);
  }
}

}  // namespace
