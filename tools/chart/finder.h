// The finder view: the sky round the object at one row of the table, a few
// degrees across, with the neighbouring rows, a scale bar, north and east,
// and the object ringed and described in the caption.
#pragma once

#include <vector>

#include "chart/chart.h"
#include "chart/projection.h"

namespace mpeph::chart {

// The frame of a finder view centred on `at`, `field_degrees` across.
Frame finder_frame(const SkyPlace& at, double field_degrees);

// The document of the finder view at options.finder_row (a row of the
// table; `places` each row's place).
Chart draw_finder(const Table& table, const StarData& stars, const ChartOptions& options,
                  const std::vector<SkyPlace>& places);

}  // namespace mpeph::chart
