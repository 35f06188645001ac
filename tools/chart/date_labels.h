// The date labels beside the path of a sky chart: a label every n rows, on
// whichever side of the path is free, n the smallest spacing at which every
// label finds room.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "chart/chart.h"
#include "chart/labels.h"
#include "chart/table.h"

namespace mpeph::chart {

// The colour of the date labels and of the grid's labels.
inline constexpr const char* kLabelColour = "#333333";
inline constexpr double kLabelFont = 11.0;

struct Label {
  std::size_t row = 0;
  Box box;
  Pixel anchor;  // the middle of the text's baseline
  std::string text;
  int side = 0;  // 0: left of the motion, 1: right of it
};

// The labels of the path's rows (`path` holds each row's point): every
// options.label_every-th row where it is given, else at the smallest spacing
// of 1, 2, 3, 5, 10... rows, a multiple of tick_every, at which every label
// fits; `every` is set to the spacing used.
std::vector<Label> date_labels(const Table& table, const std::vector<Pixel>& path,
                               const ChartOptions& options, const LabelRoom& room,
                               std::size_t tick_every, int& every);

}  // namespace mpeph::chart
