// The marks of the plot: a comet's table (V by the comet law) marks its
// perihelion and closest approach instead of the nearest opposition.  The
// comet tables are made here from the comet law and the minor planets' from
// the (H, G) law, both written apart from the programs (tests/support), with
// V, Delta and r rounded to the digits mpeph prints; the golden tables are
// mpeph's own.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "chart/plot.h"
#include "chart/table.h"
#include "support/comet_magnitude.h"
#include "support/hg_magnitude.h"
#include "support/run_mpeph.h"

namespace mpeph::chart {
namespace {

double rounded(double x, double unit) { return std::round(x / unit) * unit; }

// Full rows every 4 days (with a short row between), the distances along a
// pass by the Sun and the Earth, V from `law`.
template <typename Law>
Table made_table(Law law) {
  Table t;
  t.name = "MADE UP";
  for (int k = 0; k < 40; ++k) {
    TableRow row;
    row.jd = 2447800.5 + 2.0 * k;
    row.full = k % 2 == 0;
    const double s = (k - 15) / 10.0;
    const double r = 0.6 + 0.8 * s * s;
    const double delta = 0.3 + 0.5 * (s - 0.4) * (s - 0.4);
    const double phase = 20.0 + 40.0 * std::exp(-s * s);
    if (row.full) {
      row.r = rounded(r, 0.001);
      row.delta = rounded(delta, 0.001);
      row.phase = rounded(phase, 0.1);
      row.elongation = 90.0;
      row.magnitude = rounded(law(r, delta, phase), 0.1);
    }
    t.rows.push_back(row);
  }
  return t;
}

TEST(PlotMarks, TableOfTheCometLawIsACometsAndOfThePhaseLawNot) {
  for (const double n : {2.0, 3.2, 4.0, 16.0}) {
    for (const double m1 : {-2.0, 8.0, 15.5}) {
      const Table t = made_table([&](double r, double delta, double) {
        return ::mpeph::testing::comet_total_magnitude(m1, n, r, delta);
      });
      EXPECT_TRUE(comet_table(t)) << "n " << n << ", M1 " << m1;
    }
  }
  for (const double g : {0.0, 0.15, 0.25, 0.46}) {
    const Table t = made_table([&](double r, double delta, double phase) {
      return ::mpeph::testing::hg_visual_magnitude(10.0, g, r, delta, phase);
    });
    EXPECT_FALSE(comet_table(t)) << "G " << g;
  }
}

TEST(PlotMarks, GoldenTablesOfThePhaseLawAreNoComets) {
  // Comet Austin's sample line carries G = 0.15: its V is the (H, G) law's.
  for (const char* name :
       {"ceres_span", "vesta_span", "eros_span", "austin_span", "ceres_default"}) {
    const auto read = read_table(
        ::mpeph::testing::read_source_file(std::string("tests/e2e/golden/") + name + ".EPH.OUT"));
    ASSERT_TRUE(std::holds_alternative<Table>(read)) << name;
    EXPECT_FALSE(comet_table(std::get<Table>(read))) << name;
  }
}

TEST(PlotMarks, TooFewRowsOrAConstantRAreNotTold) {
  Table t = made_table([](double r, double delta, double) {
    return ::mpeph::testing::comet_total_magnitude(6.0, 4.0, r, delta);
  });
  Table few = t;
  few.rows.resize(4);  // two full rows
  EXPECT_FALSE(comet_table(few));
  for (TableRow& row : t.rows) {
    if (row.full) row.r = 1.5;
  }
  EXPECT_FALSE(comet_table(t));
}

TEST(PlotMarks, PerihelionAndClosestApproachAreTheFullRowsOfLeastRAndDelta) {
  const Table t = made_table([](double r, double delta, double) {
    return ::mpeph::testing::comet_total_magnitude(6.0, 4.0, r, delta);
  });
  // r is least at k = 15 (a short row), so at the full rows k = 14 and 16
  // alike: the first of equal ones; Delta is least at k = 19, equal again
  // at the full rows 18 and 20 once rounded.
  EXPECT_EQ(perihelion_row(t), std::optional<std::size_t>(14));
  EXPECT_EQ(closest_approach_row(t), std::optional<std::size_t>(18));
  Table later = t;
  later.rows[20].delta = *later.rows[20].delta - 0.001;
  EXPECT_EQ(closest_approach_row(later), std::optional<std::size_t>(20));
}

TEST(PlotMarks, CometsPlotMarksPerihelionAndClosestApproachInsteadOfOpposition) {
  const Area area{70.0, 830.0, 840.0, 160.0};
  std::string comet_svg;
  draw_plot(comet_svg, made_table([](double r, double delta, double) {
              return ::mpeph::testing::comet_total_magnitude(6.0, 4.0, r, delta);
            }),
            area);
  EXPECT_NE(comet_svg.find("perihelion (least r, ringed): r 0.608 AU"), std::string::npos);
  EXPECT_NE(comet_svg.find("closest approach"), std::string::npos);
  EXPECT_EQ(comet_svg.find("nearest opposition"), std::string::npos);
  std::string minor_planet_svg;
  draw_plot(minor_planet_svg, made_table([](double r, double delta, double phase) {
              return ::mpeph::testing::hg_visual_magnitude(10.0, 0.15, r, delta, phase);
            }),
            area);
  EXPECT_NE(minor_planet_svg.find("nearest opposition"), std::string::npos);
  EXPECT_EQ(minor_planet_svg.find("perihelion"), std::string::npos);
}

// The rows' dots of the plot (radius 2), their x in pixels.
std::vector<double> dot_xs(const std::string& svg) {
  std::vector<double> xs;
  for (std::size_t at = svg.find("<circle cx=\""); at != std::string::npos;
       at = svg.find("<circle cx=\"", at + 1)) {
    const std::size_t end = svg.find("/>", at);
    if (svg.substr(at, end - at).find(" r=\"2\"") == std::string::npos) continue;
    xs.push_back(std::stod(svg.substr(at + 12)));
  }
  return xs;
}

// The time axis runs from the first row to the last however short the span
// (an hourly table of a night fills the width); a table of one date stands
// in the middle.
TEST(PlotTimeAxis, FromTheFirstRowToTheLast) {
  const Area area{70.0, 830.0, 840.0, 160.0};
  struct Case {
    const char* what;
    int rows;
    double step_days;
  };
  for (const Case c : {Case{"hourly for 18 hours", 19, 1.0 / 24.0}, Case{"every 0.01 day", 5, 0.01},
                       Case{"every 5 days", 30, 5.0}}) {
    Table t = made_table([](double, double, double) { return 7.0; });
    t.rows.resize(static_cast<std::size_t>(c.rows));
    for (std::size_t i = 0; i < t.rows.size(); ++i) {
      t.rows[i].jd = 2462239.75 + static_cast<double>(i) * c.step_days;
      t.rows[i].full = true;
      t.rows[i].magnitude = 7.0;
    }
    std::string svg;
    draw_plot(svg, t, area);
    const std::vector<double> xs = dot_xs(svg);
    ASSERT_EQ(xs.size(), 2u * t.rows.size()) << c.what;  // a V and an elongation dot each
    EXPECT_NEAR(*std::min_element(xs.begin(), xs.end()), area.left, 0.01) << c.what;
    EXPECT_NEAR(*std::max_element(xs.begin(), xs.end()), area.left + area.width, 0.01) << c.what;
  }
  Table one = made_table([](double, double, double) { return 7.0; });
  one.rows.resize(1);
  std::string svg;
  draw_plot(svg, one, area);
  for (const double x : dot_xs(svg)) EXPECT_NEAR(x, area.left + area.width / 2.0, 0.01);
  EXPECT_FALSE(dot_xs(svg).empty());
}

}  // namespace
}  // namespace mpeph::chart
