// The star layer: the default magnitude limit from the table, the labels the
// stars get, and the thinning of crowded cells.
#include "chart/sky_layers.h"

#include <gtest/gtest.h>

#include <optional>

#include "chart/chart.h"

namespace mpeph::chart {
namespace {

Table table_with_magnitudes(const std::vector<std::optional<double>>& magnitudes) {
  Table t;
  double jd = 2447800.5;
  for (const auto& m : magnitudes) {
    TableRow r;
    r.jd = jd++;
    r.full = true;
    r.magnitude = m;
    t.rows.push_back(r);
  }
  return t;
}

TEST(StarLimit, OneMagnitudeBelowTheFaintestV) {
  struct Case {
    std::vector<std::optional<double>> magnitudes;
    std::optional<double> asked;
    double expected;
  };
  const Case cases[] = {
      {{7.1, 7.4, 7.2}, std::nullopt, 8.4},
      {{6.7, 8.5}, std::nullopt, 9.0},  // capped at the catalogue's limit
      {{12.0}, std::nullopt, 9.0},      // a faint comet: as far as the catalogue goes
      {{2.0, 3.1}, std::nullopt, 6.5},  // a bright object still gets a star field
      {{std::nullopt, std::nullopt}, std::nullopt, 9.0},  // no V in the table
      {{7.1}, 5.5, 5.5},                                  // --limit
  };
  for (const Case& c : cases) {
    EXPECT_DOUBLE_EQ(star_limit(table_with_magnitudes(c.magnitudes), c.asked), c.expected);
  }
}

TEST(StarLabels, ProperNamesAndGreekLetters) {
  struct Case {
    Star star;
    std::string expected;
  };
  const Case cases[] = {
      {{{}, 0.87, "alp Tau", "Aldebaran"}, "Aldebaran"},
      {{{}, 2.97, "zet Tau", ""}, "\u03b6"},
      {{{}, 3.70, "xi  Her", "Marfik"}, "\u03be"},  // too faint for its proper name
      {{{}, -0.01, "alp1Cen", "Rigel Kentaurus"}, "Rigel Kentaurus"},
      {{{}, 3.5, "omi2Eri", ""}, "\u03bf\u00b2"},
      {{{}, 4.6, "y   Eri", ""}, ""},            // a Latin letter is not shown
      {{{}, 0.85, " 87Alp Tau", ""}, "\u03b1"},  // the Bright Star Catalogue's form
      {{{}, 4.5, "  8Alp1Cen", ""}, "\u03b1\u00b9"},
      {{{}, 5.0, " 61    Cyg", ""}, ""},
  };
  for (const Case& c : cases) EXPECT_EQ(star_label(c.star, 2.0), c.expected) << c.star.name;
}

// A crowded cell keeps its brightest stars; a sparse one keeps them all.
TEST(StarLayer, CrowdedCellsAreThinned) {
  Frame frame;
  frame.centre = {1.0, 0.3};
  frame.scale = 2000.0;  // pixels per radian: 35 pixels per degree
  frame.area = {0.0, 0.0, 400.0, 400.0};
  std::vector<Star> stars;
  // 40 stars within a few pixels of the centre, one alone near a corner.
  for (int i = 0; i < 40; ++i) {
    stars.push_back({{1.0 + 0.0001 * i, 0.3}, 5.0 + 0.1 * i, "", ""});
  }
  stars.push_back({from_pixel(frame, {30.0, 30.0}), 8.9, "", ""});
  std::string svg;
  const StarLayer layer = draw_stars(svg, frame, stars, 9.0);
  const std::vector<StarDisc>& drawn = layer.discs;
  EXPECT_GT(layer.thinned, 0u);
  EXPECT_EQ(drawn.size() + layer.thinned, stars.size());
  EXPECT_DOUBLE_EQ(layer.limit, 9.0);
  EXPECT_EQ(drawn.front().star, &stars.front());  // the brightest is kept
  EXPECT_TRUE(std::any_of(drawn.begin(), drawn.end(),
                          [&stars](const StarDisc& d) { return d.star == &stars.back(); }));
  double faintest_kept = 0.0;
  for (const StarDisc& d : drawn) {
    if (d.star != &stars.back()) faintest_kept = std::max(faintest_kept, d.star->magnitude);
  }
  for (const Star& s : stars) {
    const bool kept =
        std::any_of(drawn.begin(), drawn.end(), [&s](const StarDisc& d) { return d.star == &s; });
    if (!kept) {
      EXPECT_GT(s.magnitude, faintest_kept);
    }
  }
}

// A wide field of evenly spread stars gets a brighter limit: no more than
// the most a chart shows, all of them brighter than the new limit.
TEST(StarLayer, AWideFieldGetsABrighterLimit) {
  Frame frame;
  frame.centre = {1.0, 0.3};
  frame.scale = 800.0;
  frame.area = {0.0, 0.0, 1600.0, 1000.0};
  std::vector<Star> stars;  // four to a cell of 40 pixels
  for (int y = 0; y < 50; ++y) {
    for (int x = 0; x < 80; ++x) {
      stars.push_back({from_pixel(frame, {10.0 + 20.0 * x, 10.0 + 20.0 * y}),
                       5.0 + 0.001 * (x * 50 + y), "", ""});
    }
  }
  std::string svg;
  const StarLayer layer = draw_stars(svg, frame, stars, 9.0);
  EXPECT_LT(layer.limit, 9.0);
  EXPECT_LE(layer.discs.size(), kMostStars);
  EXPECT_GT(layer.discs.size(), kMostStars * 9 / 10);
  for (const StarDisc& d : layer.discs) EXPECT_LE(d.star->magnitude, layer.limit);
}

}  // namespace
}  // namespace mpeph::chart
