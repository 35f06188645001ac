// The sky charts of a document: a path that one chart shows well is one
// panel; a longer one is cut into stretches, each a panel of its own, one
// under the other.
#pragma once

#include <cstddef>
#include <vector>

#include "chart/chart.h"
#include "chart/labels.h"
#include "chart/sky_layers.h"

namespace mpeph::chart {

// From the bottom of the sky's area to the top of the plot under it, pixels.
inline constexpr double kPlotGap = kPlotArea.top - kSkyArea.top - kSkyArea.height;

// The rows of a stretch (first to last) as a table of their own.
Table stretch_of(const Table& table, std::size_t first, std::size_t last);

// Draws one panel into `document`: the sky of the stretch (`places` its
// rows' places) in `frame` with its path, labels and grid, the labels kept
// off the boxes `reserved`; `index` numbers the ids of the panels after the
// first; `layer` receives the stars drawn.
Panel draw_panel(std::string& document, const Table& stretch, const std::vector<SkyPlace>& places,
                 const StarData& stars, const ChartOptions& options, const Frame& frame,
                 const std::vector<Box>& reserved, std::size_t index, StarLayer& layer);

// Copies the first panel's frame, path and labels to the chart's own.
void keep_first_panel(Chart& chart);

// The frames of the panels of the whole path (`places` each row's place).
std::vector<Frame> panel_frames(const std::vector<SkyPlace>& places);

// The document of the whole path (`places` each row's place), in panels.
Chart draw_panels(const Table& table, const StarData& stars, const ChartOptions& options,
                  const std::vector<SkyPlace>& places);

}  // namespace mpeph::chart
