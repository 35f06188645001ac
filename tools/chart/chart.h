// The chart as one SVG document: the sky chart with the path, the stars and
// the grid of 1950.0, the plot of V and elongation under it, and a title.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "astro/observer.h"
#include "chart/catalogues.h"
#include "chart/projection.h"
#include "chart/sky.h"
#include "chart/sky_layers.h"
#include "chart/table.h"

namespace mpeph::chart {

struct ChartOptions {
  int label_every = 0;  // a date label every N rows; 0: the smallest N whose labels do not overlap
  // A finder view: the sky round the object at this row, `field_degrees`
  // across, instead of the chart of the whole path.
  std::optional<std::size_t> finder_row;
  double field_degrees = 5.0;
  // The title instead of the object's name (--title).
  std::optional<std::string> title;
};

// The fields a finder view may have, degrees across.
inline constexpr double kLeastFinderField = 1.0;
inline constexpr double kGreatestFinderField = 20.0;
// The area of a finder view (square), pixels.
inline constexpr Area kFinderArea{165.0, 90.0, 630.0, 630.0};

// V at a row: its own on a full row; on a row that shows only the date and
// place, V interpolated in the date between the full rows either side
// (`interpolated` set), when both carry V; else nothing.
std::optional<double> magnitude_at(const Table& table, std::size_t row, bool& interpolated);

// The row of the table whose date is the Julian Date (to 0.005 day), or
// nothing.
std::optional<std::size_t> row_at(const Table& table, double jd);

// The scale bar of a finder view: its length as an angle, its text ("1°",
// "30′"), and its ends.
struct ScaleBar {
  double degrees = 0.0;
  std::string text;
  Pixel from;
  Pixel to;
};

// The object's name as the title shows it: a permanent number as "(3)", a
// numbered periodic comet as "109P", any other name as the table has it.
std::string title_name(std::string_view name);

// The site as the caption names it: "52.5° N, 13.4° E, 40 m" (a longitude
// beyond 180° east as west).
std::string site_text(const astro::Site& site);

struct StarData {
  std::vector<Star> stars;  // to `limit` at most, in the table's frame (sky_frame)
  std::vector<Segment> figures;
  std::vector<ConstellationName> names;
  std::vector<Outline> boundaries;
  std::vector<Outline> milky_way;
  double limit = 9.0;             // the faintest magnitude drawn
  std::string star_source;        // the file the stars came from
  bool proper_motions = false;    // whether its stars carry proper motions
  std::string milky_way_missing;  // the Milky Way's file when it was not found
  // The faintest magnitude of the stars to `limit` that were passed over as
  // lying outside every chart of the document (0: none).
  double faintest_passed_over = 0.0;
  // Shown under the chart when set: that no stars were found and how to get
  // them (else the chart says where they came from).
  std::string note;
};

// The frame the star data are brought to for a table: the middle of its
// span for the proper motions, and the table's equinox.
SkyFrame sky_frame(const Table& table);

// The faintest magnitude drawn: `asked` when given, else one magnitude
// fainter than the object's faintest V in the table, kept from 6.5 to the
// catalogue's 9.0 (9.0 for a table without V).
inline constexpr double kLeastDefaultLimit = 6.5;
inline constexpr double kCatalogueLimit = 9.0;
double star_limit(const Table& table, std::optional<double> asked);

// Layout of the document, pixels.
inline constexpr double kDocumentWidth = 960.0;
inline constexpr double kDocumentHeight = 1060.0;
inline constexpr Area kSkyArea{70.0, 90.0, 840.0, 630.0};
inline constexpr Area kPlotArea{70.0, 830.0, 840.0, 160.0};

// Colours, also what the tests look for in the rendered picture.
inline constexpr const char* kPathColour = "#d01c1c";

// One sky chart of the document: a stretch of the path (rows first_row to
// last_row of the table) in its own frame.
struct Panel {
  Frame frame;
  std::size_t first_row = 0;
  std::size_t last_row = 0;
  std::vector<Pixel> path;                 // each row's point of the stretch
  int label_every = 1;                     // the spacing of the date labels used
  std::size_t tick_every = 1;              // a tick every this many rows (1 unless the rows crowd)
  std::vector<std::size_t> labelled_rows;  // the rows that got a date label (of the table)
};

// A path that reaches farther than this from the first row of its stretch
// goes on in a new panel (a stereographic chart of the stretch).  A table
// that would need more than kMostPanels gets longer stretches, up to the
// greatest reach; the rows of a table that needs more panels still are not
// drawn on the sky (the chart says so; the plot shows them all).
inline constexpr double kPanelReachDegrees = 35.0;
inline constexpr double kGreatestPanelReachDegrees = 60.0;
inline constexpr std::size_t kMostPanels = 16;

// The stretches of the path: the first and last row of each, the last of
// one the first of the next; the last ends before the table's last row
// when the table needs more than kMostPanels.
std::vector<std::pair<std::size_t, std::size_t>> path_stretches(const std::vector<SkyPlace>& path);

struct Chart {
  std::string svg;
  std::optional<ScaleBar> scale_bar;  // of a finder view
  Pixel north;                        // of a finder view: the unit directions of north and east
  Pixel east;
  std::vector<Panel> panels;
  // Of the first panel, which is the whole chart of a path short enough:
  Frame frame;                             // the projection of the sky chart
  std::vector<Pixel> path;                 // each row's point, in the table's order
  int label_every = 1;                     // the spacing of the date labels used
  std::size_t tick_every = 1;              // a tick every this many rows (1 unless the rows crowd)
  std::vector<std::size_t> labelled_rows;  // the rows that got a date label
};

// The parts of the sky the document's charts show (drawn_radius round the
// centre of each): a star outside them all is never drawn.
std::vector<SkyCap> drawn_caps(const Table& table, const ChartOptions& options);

Chart draw_chart(const Table& table, const StarData& stars, const ChartOptions& options);

}  // namespace mpeph::chart
