// What the layers of the sky chart share: boxes of texts and the test that
// keeps labels off each other and off the path, and the projection of lines
// of the sky into runs of pixels.
#pragma once

#include <string_view>
#include <vector>

#include "chart/projection.h"
#include "chart/sky.h"

namespace mpeph::chart {

struct Box {
  double left = 0.0;
  double top = 0.0;
  double right = 0.0;
  double bottom = 0.0;
};

bool overlap(const Box& a, const Box& b);

// The width of a text (UTF-8), estimated from the advance widths of a
// sans-serif face: capitals, digits, lower case, blanks and other letters.
double text_width(std::string_view text, double font);

// The box a <text> covers: its baseline point, anchor ("start", "middle",
// "end"), font size and content; from the cap height to the descenders.
Box text_box(const Pixel& at, std::string_view anchor, double font, std::string_view text);

// Whether a polyline passes through the box: its segments sampled every few pixels.
bool box_meets_path(const Box& b, const std::vector<Pixel>& path);

// The places where labels stand on the sky chart: the boxes taken, the path
// they keep off, and the area they stay inside.
struct LabelRoom {
  Area area;
  const std::vector<Pixel>* path = nullptr;
  std::vector<Box> taken;
  // Whether the box is inside the area (by `border`), off the path and off
  // every box taken.
  bool free(const Box& b, double border = 2.0) const;
};

// The points of a polyline, those nearer than half a pixel to the last kept
// left out (the last point always kept): a table of many rows draws no more
// than the pixels show.
std::vector<Pixel> thinned(const std::vector<Pixel>& path);

// Places farther than this from the centre of the projection have far-off
// images, and a chart wide enough to show them would be no chart: they are
// not drawn (a path of a year or two reaches some 110 degrees out).
inline constexpr double kFarthestDrawn = 165.0 * kRadiansPerDegree;

// The angle from the centre (radians) beyond which no point of a curve is
// kept by visible_runs.
double drawn_reach(const Frame& frame);

// Polylines of a curve sampled as places: the runs of consecutive points
// that fall near the sky area.
std::vector<std::vector<Pixel>> visible_runs(const Frame& frame,
                                             const std::vector<SkyPlace>& curve);

// The great-circle arc from one place to the next, a point about every
// `step` radians, both ends included; appended to `curve` (its first point
// left out when the curve already ends there).
void append_arc(std::vector<SkyPlace>& curve, const SkyPlace& from, const SkyPlace& to,
                double step);

}  // namespace mpeph::chart
