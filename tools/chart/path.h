// The path of the object on a sky chart: one line through its rows, a tick
// across it at each row (or every few where they crowd), arrowheads in the
// direction of motion, and the date labels.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "chart/chart.h"
#include "chart/date_labels.h"
#include "chart/projection.h"

namespace mpeph::chart {

// The length of a polyline.
double path_length(const std::vector<Pixel>& path);

// The unit direction of motion at row i (from its neighbours), or nothing
// for a path that does not move there.
std::optional<Pixel> direction_at(const std::vector<Pixel>& path, std::size_t i);

// An arrowhead whose tip is at `tip`, pointing along the unit `direction`.
void arrowhead(std::string& svg, const Pixel& tip, const Pixel& direction);

// The path of a panel (its points `chart.path`; `drawn` the points kept to
// draw its line), its ticks and arrows and the date labels; `id` names the line.
void draw_path(std::string& svg, const Panel& chart, const std::vector<Pixel>& drawn,
               const std::vector<Label>& labels, const std::string& id);

// The smallest of 1, 2, 5, 10, 20, 50... rows at which the ticks stand, on
// average, a few pixels apart along the path.
std::size_t tick_spacing(const std::vector<Pixel>& path);

}  // namespace mpeph::chart
