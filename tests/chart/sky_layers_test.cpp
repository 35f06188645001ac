// The star layer: the default magnitude limit from the table, the labels the
// stars get, and the thinning of crowded cells.
#include "chart/sky_layers.h"

#include <gtest/gtest.h>

#include <cmath>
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
  frame.scale = 1000.0;
  frame.area = {0.0, 0.0, 1800.0, 1120.0};
  std::vector<Star> stars;  // four to a cell of 40 pixels, 5,040 in all
  for (int y = 0; y < 56; ++y) {
    for (int x = 0; x < 90; ++x) {
      stars.push_back({from_pixel(frame, {10.0 + 20.0 * x, 10.0 + 20.0 * y}),
                       5.0 + 0.0008 * (x * 56 + y), "", ""});
    }
  }
  std::string svg;
  const StarLayer layer = draw_stars(svg, frame, stars, 9.0);
  EXPECT_LT(layer.limit, 9.0);
  EXPECT_LE(layer.discs.size(), kMostStars);
  EXPECT_GT(layer.discs.size(), kMostStars * 9 / 10);
  for (const StarDisc& d : layer.discs) EXPECT_LE(d.star->magnitude, layer.limit);
}

// A polyline of many close points keeps its ends and, within half a pixel,
// every point it leaves out.
TEST(Thinning, NoMoreThanThePixelsShow) {
  std::vector<Pixel> path;
  for (int i = 0; i <= 10000; ++i) {
    const double t = i / 10000.0;
    path.push_back({100.0 + 300.0 * t, 200.0 + 50.0 * std::sin(6.0 * t)});
  }
  const std::vector<Pixel> kept = thinned(path);
  EXPECT_LT(kept.size(), 1000u);
  EXPECT_GT(kept.size(), 300u);
  EXPECT_EQ(kept.front().x, path.front().x);
  EXPECT_EQ(kept.back().x, path.back().x);
  std::size_t k = 0;
  for (const Pixel& p : path) {
    while (k + 1 < kept.size() && kept[k + 1].x <= p.x) ++k;
    EXPECT_LT(std::hypot(p.x - kept[k].x, p.y - kept[k].y), 0.5 + 1e-9);
  }
  // Points farther apart are all kept.
  const std::vector<Pixel> sparse{{0.0, 0.0}, {1.0, 0.0}, {2.0, 0.0}};
  EXPECT_EQ(thinned(sparse).size(), 3u);
}

// A constellation is named at its place when that is in the area, else
// inside the part of its boundary the area shows, else not at all.
TEST(ConstellationNames, AtTheirPlaceOrInsideTheirBoundary) {
  Frame frame;
  frame.centre = place_from_hours_degrees(6.0, 20.0);
  frame.scale = 1500.0;  // some 26 pixels per degree
  frame.area = {0.0, 0.0, 800.0, 600.0};
  const auto square = [](double ra0, double ra1, double dec0, double dec1, const char* name) {
    Outline o;
    o.name = name;
    for (const auto& [ra, dec] :
         {std::pair{ra0, dec0}, {ra1, dec0}, {ra1, dec1}, {ra0, dec1}, {ra0, dec0}}) {
      o.points.push_back(place_from_hours_degrees(ra, dec));
    }
    return o;
  };
  // Inside the area, its place; reaching into the area from beyond it; wholly off it.
  const std::vector<Outline> bounds{square(5.5, 6.5, 15.0, 25.0, "Here"),
                                    square(6.6, 8.0, 10.0, 30.0, "Reaching"),
                                    square(12.0, 13.0, 10.0, 30.0, "Away")};
  const std::vector<ConstellationName> names{
      {place_from_hours_degrees(6.0, 20.0), "Her", "HERE"},
      {place_from_hours_degrees(7.8, 20.0), "Rea", "REACHING"},
      {place_from_hours_degrees(12.5, 20.0), "Awa", "AWAY"}};
  std::string labels;
  LabelRoom room{frame.area, nullptr, {}};
  draw_constellation_names(labels, room, frame, names, bounds);
  EXPECT_NE(labels.find(">HERE</text>"), std::string::npos);
  EXPECT_EQ(labels.find(">AWAY</text>"), std::string::npos);
  const std::size_t at = labels.find(">REACHING</text>");
  ASSERT_NE(at, std::string::npos);
  // Its text stands inside the area, east (left) of "HERE", where the
  // boundary reaches in.
  const std::size_t x = labels.rfind("x=\"", at);
  const double reaching_x = std::stod(labels.substr(x + 3));
  EXPECT_GT(reaching_x, 0.0);
  EXPECT_LT(reaching_x, to_pixel(frame, place_from_hours_degrees(6.5, 20.0)).x);
  EXPECT_EQ(room.taken.size(), 2u);
}

}  // namespace
}  // namespace mpeph::chart
