// The grid of right ascension and declination of a sky chart: hour circles
// and circles of declination at a spacing that suits the field, labelled
// where they leave the area.
#pragma once

#include <string>

#include "chart/labels.h"
#include "chart/projection.h"

namespace mpeph::chart {

// Draws the grid's lines into `svg` (the clipped sky) and their labels into
// `labels` (the border round it); a circle round a pole, which leaves the
// area nowhere, is labelled inside it where `room` is free.
void draw_grid(std::string& svg, std::string& labels, LabelRoom& room, const Frame& frame);

}  // namespace mpeph::chart
