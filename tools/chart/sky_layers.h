// The layers of the sky chart behind and beside the path: the Milky Way's
// outline, the constellation boundaries and figures, the stars as discs
// sized by magnitude (thinned where they crowd) with a key, and the names
// of stars and constellations placed clear of each other and of the path.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "chart/catalogues.h"
#include "chart/labels.h"
#include "chart/projection.h"
#include "chart/sky.h"

namespace mpeph::chart {

// Colours, also what the tests look for in the rendered picture.
inline constexpr const char* kStarColour = "#000000";

void draw_milky_way(std::string& svg, const Frame& frame, const std::vector<Outline>& outlines);
void draw_boundaries(std::string& svg, const Frame& frame, const std::vector<Outline>& outlines);
void draw_figures(std::string& svg, const Frame& frame, const std::vector<Segment>& figures);

// A star drawn: its disc.
struct StarDisc {
  const Star* star = nullptr;
  Pixel at;
  double radius = 0.0;
};

// The disc radius of a star of the magnitude on a chart to `limit`, pixels.
double star_radius(double magnitude, double limit);

// The stars drawn: their discs (brightest first), the faintest magnitude
// drawn, and how many were left out in crowded cells.
struct StarLayer {
  std::vector<StarDisc> discs;
  double limit = 0.0;
  std::size_t thinned = 0;
};

// The most stars a chart shows: on a wide field the limit is brought in
// until no more are left.
inline constexpr std::size_t kMostStars = 4000;

// The stars drawn in a frame lie within this angle of its centre: the
// area's farthest corner and a degree, at most kFarthestDrawn.
double drawn_radius(const Frame& frame);

// Draws the stars to `limit` that fall in the area, brightest over faintest;
// a wide field gets a brighter limit (no more than kMostStars), and in a cell
// of the area where more would crowd than a chart can show, the faintest are
// left out.
StarLayer draw_stars(std::string& svg, const Frame& frame, const std::vector<Star>& stars,
                     double limit);

// The label a star gets: its proper name when it is brighter than
// `proper_limit` and has one, else its Greek letter ("α", "α²"), else none.
std::string star_label(const Star& star, double proper_limit);

// Keeps the discs of the stars brighter than `magnitude` clear of labels.
void reserve_discs(LabelRoom& room, const std::vector<StarDisc>& discs, double magnitude);

// Labels of the stars to `named_limit`, brightest first, each beside its
// disc where it finds room; the boxes go into `room`.
void draw_star_labels(std::string& labels, LabelRoom& room, const std::vector<StarDisc>& discs,
                      double named_limit);

// The constellations' names at their places (or a little above or below),
// where they find room; a constellation whose name's place is off the area
// is named inside the part of its boundary the area shows.
void draw_constellation_names(std::string& labels, LabelRoom& room, const Frame& frame,
                              const std::vector<ConstellationName>& names,
                              const std::vector<Outline>& boundaries);

// A row of discs for whole magnitudes from the brightest shown to the
// limit, the first text's baseline at `at`; its right end is returned.
double draw_magnitude_key(std::string& svg, const Pixel& at, double brightest, double limit);

}  // namespace mpeph::chart
