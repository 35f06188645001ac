// The texts round the sky charts of a document: the page with the title
// (the name line) and the subtitle (span, step, frame) over them, and the
// notes under them on the stars (where they came from, how far they go) and
// on the lines drawn.
#pragma once

#include <cstddef>
#include <optional>
#include <string>

#include "chart/chart.h"
#include "chart/projection.h"
#include "chart/sky_layers.h"
#include "chart/table.h"

namespace mpeph::chart {

// A magnitude to a tenth: "8.3".
std::string magnitude_text(double m);

// The stars of every panel of a chart, for the note under it.
struct StarCount {
  double least_limit = 0.0;  // the panels' limits
  double most_limit = 0.0;
  std::size_t drawn = 0;
  std::size_t thinned = 0;
  double faintest_drawn = 0.0;  // the faintest star drawn in any panel (none drawn: 0)
  bool any_drawn = false;
  // The object at its faintest: the finder's row, or the faintest full row.
  std::optional<double> object_faintest;
  bool object_at_a_row = false;  // (the finder's) rather than at its faintest
};

// Adds the stars of a panel's layer to the count (the first panel's when `first`).
void count_stars(StarCount& count, const StarLayer& layer, bool first);

// The faintest V of the full rows of a table, or nothing.
std::optional<double> faintest_magnitude(const Table& table);

// The span of a table's dates: "1989 Oct 1 to 1990 Mar 10", or its one date.
std::string span_text(const Table& table);

// The start of the document, its height given: the white page, the title
// and the subtitle.
void begin_document(std::string& svg, const Table& table, const ChartOptions& options,
                    double height);

// Under the sky of area `a` (the last panel's): the key of the star discs,
// the projection, and the notes on the stars of all panels and on the lines;
// the first line's baseline `down` under the area.
void draw_notes(std::string& svg, const Table& table, const StarData& stars, const StarLayer& layer,
                const StarCount& count, const Area& a, double down);

}  // namespace mpeph::chart
