// The plot under the sky chart: V and the elongation from the Sun against
// the date, from the full rows, with the brightest date and the date nearest
// opposition marked.
#pragma once

#include <optional>
#include <string>

#include "chart/projection.h"
#include "chart/table.h"

namespace mpeph::chart {

// The full rows where the object is brightest (least V, the first of equal
// ones) and nearest opposition (largest elongation); nothing when no full
// row has the value.
std::optional<std::size_t> brightest_row(const Table& table);
std::optional<std::size_t> opposition_row(const Table& table);

void draw_plot(std::string& svg, const Table& table, const Area& area);

}  // namespace mpeph::chart
