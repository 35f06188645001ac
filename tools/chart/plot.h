// The plot under the sky chart: V and the elongation from the Sun against
// the date, from the full rows, with the brightest date and the date nearest
// opposition marked (a comet's table: its perihelion and closest approach).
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

// A comet's table: opposition means little for a comet, so its plot marks
// the perihelion (least r) and the closest approach (least Delta) instead.
// Told by its V, which follows the comet law V = M1 + 5 log10 Delta + 2.5 n
// log10 r (n of 2.0 or more) on every full row to the printed digits, with no
// phase term: V - 5 log10 Delta lies on a straight line in log10 r of slope
// 5 or more.  A table of fewer than three full rows with V and distances, or
// whose r barely changes, is not told to be a comet's.
bool comet_table(const Table& table);
std::optional<std::size_t> perihelion_row(const Table& table);
std::optional<std::size_t> closest_approach_row(const Table& table);

void draw_plot(std::string& svg, const Table& table, const Area& area);

}  // namespace mpeph::chart
