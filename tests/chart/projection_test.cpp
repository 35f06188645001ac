// The chart's projection: the stereographic formulas checked at points whose
// images follow by hand, the inverse as its inverse, and the fitted frame.
#include "chart/projection.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace mpeph::chart {
namespace {

constexpr double kDegree = std::numbers::pi / 180.0;

Frame square_frame(SkyPlace centre) {
  Frame f;
  f.centre = centre;
  f.scale = 1000.0;
  f.area = {0.0, 0.0, 1000.0, 1000.0};
  return f;
}

// A point at angle t from the centre lies 2 tan(t/2) from it in the plane
// (Snyder, Map Projections: A Working Manual, the stereographic projection),
// north up and east (growing right ascension) to the left.
TEST(Projection, PointsAtKnownDistances) {
  const Frame f = square_frame({1.0, 0.0});
  const double one_degree = 1000.0 * 2.0 * std::tan(0.5 * kDegree);
  struct Case {
    SkyPlace p;
    Pixel expected;
  };
  const Case cases[] = {
      {{1.0, 0.0}, {500.0, 500.0}},
      {{1.0, 1.0 * kDegree}, {500.0, 500.0 - one_degree}},
      {{1.0, -1.0 * kDegree}, {500.0, 500.0 + one_degree}},
      {{1.0 + kDegree, 0.0}, {500.0 - one_degree, 500.0}},
      {{1.0 - kDegree, 0.0}, {500.0 + one_degree, 500.0}},
      // 90 degrees away on the equator: 2 tan 45 = 2 plane units.
      {{1.0 + std::numbers::pi / 2.0, 0.0}, {500.0 - 2000.0, 500.0}},
  };
  for (const Case& c : cases) {
    const Pixel p = to_pixel(f, c.p);
    EXPECT_NEAR(p.x, c.expected.x, 1e-9);
    EXPECT_NEAR(p.y, c.expected.y, 1e-9);
  }
  // Centred on the north pole, the hour circle of the centre's right
  // ascension runs straight down: 0h below the pole, 12h above it.
  const Frame polar = square_frame({0.0, std::numbers::pi / 2.0});
  const Pixel below = to_pixel(polar, {0.0, 80.0 * kDegree});
  const Pixel above = to_pixel(polar, {std::numbers::pi, 80.0 * kDegree});
  const double ten_degrees = 1000.0 * 2.0 * std::tan(5.0 * kDegree);
  EXPECT_NEAR(below.x, 500.0, 1e-9);
  EXPECT_NEAR(below.y, 500.0 + ten_degrees, 1e-9);
  EXPECT_NEAR(above.y, 500.0 - ten_degrees, 1e-9);
}

// from_pixel undoes to_pixel everywhere on the near hemisphere, at the
// pole and across 0h, with the frame shifted off its centre.
TEST(Projection, InverseUndoesForward) {
  const SkyPlace centres[] = {{0.05, 0.1}, {6.2, -1.2}, {3.0, 1.55}, {0.0, std::numbers::pi / 2.0}};
  for (const SkyPlace& centre : centres) {
    Frame f = square_frame(centre);
    f.plane_x = 0.03;
    f.plane_y = -0.02;
    for (double ra = 0.0; ra < 360.0; ra += 15.0) {
      for (double dec = -89.0; dec <= 89.0; dec += 11.0) {
        const SkyPlace p{ra * kDegree, dec * kDegree};
        if (separation(p, centre) > 120.0 * kDegree) continue;
        const SkyPlace back = from_pixel(f, to_pixel(f, p));
        EXPECT_LT(separation(back, p), 1e-10) << ra << " " << dec;
        EXPECT_GE(back.ra, 0.0);
        EXPECT_LT(back.ra, 2.0 * std::numbers::pi);
      }
    }
  }
}

// The fitted frame holds the path inside the area with its margin, centres
// it, and shows at least the minimum field (measured across the area's
// middle, which lies off the point of tangency: to a part in a thousand).
TEST(Projection, FittedFrame) {
  const Area area{70.0, 90.0, 840.0, 630.0};
  struct Case {
    std::vector<SkyPlace> path;
  };
  const std::vector<std::vector<SkyPlace>> paths{
      {{1.5, 0.4}},                                                                 // one point
      {{23.5 / 12 * std::numbers::pi, -0.1}, {0.4 / 12 * std::numbers::pi, 0.05}},  // across 0h
      {{0.0, 86 * kDegree}, {2.0, 88 * kDegree}, {4.0, 87 * kDegree}},              // by the pole
      {{4.0, -1.0}, {4.5, -0.2}, {5.5, 0.5}, {6.0, 0.9}},                           // a long path
  };
  for (const auto& path : paths) {
    const Frame f = fit_frame(path, area);
    double x_min = 1e9, x_max = -1e9, y_min = 1e9, y_max = -1e9;
    for (const SkyPlace& p : path) {
      const Pixel q = to_pixel(f, p);
      EXPECT_TRUE(inside(area, q, -20.0)) << q.x << " " << q.y;
      x_min = std::min(x_min, q.x);
      x_max = std::max(x_max, q.x);
      y_min = std::min(y_min, q.y);
      y_max = std::max(y_max, q.y);
    }
    EXPECT_NEAR((x_min + x_max) / 2.0, area.left + area.width / 2.0, 1e-6);
    EXPECT_NEAR((y_min + y_max) / 2.0, area.top + area.height / 2.0, 1e-6);
    const double width =
        separation(from_pixel(f, {area.left, area.top + area.height / 2}),
                   from_pixel(f, {area.left + area.width, area.top + area.height / 2}));
    const double height =
        separation(from_pixel(f, {area.left + area.width / 2, area.top}),
                   from_pixel(f, {area.left + area.width / 2, area.top + area.height}));
    EXPECT_GE(width, kMinimumFieldWidthDegrees * kDegree * (1 - 1e-3));
    EXPECT_GE(height, kMinimumFieldHeightDegrees * kDegree * (1 - 1e-3));
  }
}

}  // namespace
}  // namespace mpeph::chart
