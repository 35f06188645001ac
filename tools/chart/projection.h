// The stereographic projection of the chart: centred on the path, north up
// and east to the left as on a sky atlas.
#pragma once

#include <optional>
#include <vector>

#include "chart/sky.h"

namespace mpeph::chart {

struct Pixel {
  double x = 0.0;
  double y = 0.0;
};

// The rectangle of the drawing that shows the sky, pixels.
struct Area {
  double left = 0.0;
  double top = 0.0;
  double width = 0.0;
  double height = 0.0;
};

// A point of the sky maps to the tangent-plane point (x east, y north)
//   k = 2 / (1 + sin dec0 sin dec + cos dec0 cos dec cos(ra - ra0))
//   x = k cos dec sin(ra - ra0),
//   y = k (cos dec0 sin dec - sin dec0 cos dec cos(ra - ra0))
// and the plane point (x, y) to the pixel
//   (centre_x - scale (x - plane_x), centre_y - scale (y - plane_y))
// where (centre_x, centre_y) is the middle of the area.
struct Frame {
  SkyPlace centre;       // the point of tangency (ra0, dec0)
  double plane_x = 0.0;  // the plane point at the middle of the area
  double plane_y = 0.0;
  double scale = 1.0;  // pixels per unit of the plane (per radian at the centre)
  Area area;
};

Pixel to_pixel(const Frame& frame, const SkyPlace& p);
// The place of a pixel (the inverse projection).
SkyPlace from_pixel(const Frame& frame, const Pixel& pixel);

// The smallest field the chart shows, degrees across the width and the
// height of the area: wide enough to hold the bright stars of a few
// constellations to find the field by (the stars to magnitude 9 are thinned
// where they crowd).
inline constexpr double kMinimumFieldWidthDegrees = 40.0;
inline constexpr double kMinimumFieldHeightDegrees = 30.0;

// The frame that shows the whole path with a margin: the centre of
// tangency is the mean direction of the path's points, the area's middle the
// middle of the projected path, the scale the largest that keeps the path
// and its margin (and at least the minimum field) inside the area.
Frame fit_frame(const std::vector<SkyPlace>& path, const Area& area);

bool inside(const Area& area, const Pixel& p, double border = 0.0);

// The angle from the frame's centre to the farthest corner of its area,
// radians: every place of the area lies within it.
double frame_reach(const Frame& frame);

}  // namespace mpeph::chart
