// The chart as one SVG document: the sky chart with the path, the stars and
// the grid of 1950.0, the plot of V and elongation under it, and a title.
#pragma once

#include <string>
#include <vector>

#include "chart/projection.h"
#include "chart/sky.h"
#include "chart/table.h"

namespace mpeph::chart {

struct ChartOptions {
  int label_every = 0;  // a date label every N rows; 0: the smallest N whose labels do not overlap
};

struct StarData {
  std::vector<Star> stars;
  std::vector<Segment> figures;
  // Shown under the chart: where the stars come from, or that none were
  // found and how to get them.
  std::string note;
};

// Layout of the document, pixels.
inline constexpr double kDocumentWidth = 960.0;
inline constexpr double kDocumentHeight = 1030.0;
inline constexpr Area kSkyArea{70.0, 90.0, 840.0, 630.0};
inline constexpr Area kPlotArea{70.0, 800.0, 840.0, 160.0};

// Colours, also what the tests look for in the rendered picture.
inline constexpr const char* kPathColour = "#d01c1c";
inline constexpr const char* kStarColour = "#000000";

struct Chart {
  std::string svg;
  Frame frame;                             // the projection of the sky chart
  std::vector<Pixel> path;                 // each row's point, in the table's order
  int label_every = 1;                     // the spacing of the date labels used
  std::size_t tick_every = 1;              // a tick every this many rows (1 unless the rows crowd)
  std::vector<std::size_t> labelled_rows;  // the rows that got a date label
};

Chart draw_chart(const Table& table, const StarData& stars, const ChartOptions& options);

}  // namespace mpeph::chart
