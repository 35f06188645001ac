#include "chart/date_labels.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>
#include <utility>

#include "chart/path.h"
#include "chart/svg_text.h"

namespace mpeph::chart {
namespace {

constexpr double kLabelHeight = kLabelFont + 1.0;
constexpr double kLabelDescent = 3.0;  // from the baseline to the bottom of the label's room
constexpr double kLabelGap = 7.0;      // from the path point to the label's box
constexpr double kLeastLabelSpacing = 45.0;

// Places the label of row i beside the path, on whichever side is free.
std::optional<Label> place_label(const Table& table, const std::vector<Pixel>& path, std::size_t i,
                                 const LabelRoom& room, const std::vector<Label>& placed) {
  const bool with_year = placed.empty() || table.rows[placed.back().row].year != table.rows[i].year;
  Label label;
  label.row = i;
  label.text = date_label(table.rows[i], with_year);
  const double w = text_width(label.text, kLabelFont);
  const double h = kLabelHeight;
  const Pixel direction = direction_at(path, i).value_or(Pixel{1.0, 0.0});
  // The side of the previous label first, so that the labels keep to one
  // side of the path where they can.
  const bool flip = !placed.empty() && placed.back().side == 1;
  std::array<Pixel, 4> normals{Pixel{direction.y, -direction.x}, Pixel{-direction.y, direction.x},
                               Pixel{0.0, -1.0}, Pixel{0.0, 1.0}};
  if (flip) std::swap(normals[0], normals[1]);
  for (std::size_t k = 0; k < normals.size(); ++k) {
    const Pixel& n = normals[k];
    const double reach = std::fabs(n.x) * w / 2.0 + std::fabs(n.y) * h / 2.0;
    const Pixel c{path[i].x + n.x * (kLabelGap + reach), path[i].y + n.y * (kLabelGap + reach)};
    const Pixel anchor{c.x, c.y + h / 2.0 - kLabelDescent};
    const Box b = text_box(anchor, "middle", kLabelFont, label.text);
    if (!room.free(b)) continue;
    if (std::any_of(placed.begin(), placed.end(),
                    [&b](const Label& o) { return overlap(b, o.box); })) {
      continue;
    }
    label.box = b;
    label.anchor = anchor;
    label.side = static_cast<int>(k == 1 ? !flip : flip);
    return label;
  }
  return std::nullopt;
}

// Labels of every n-th row (and of the last row where it fits); with
// all_or_nothing, nothing when one of the n-th rows finds no room.
std::optional<std::vector<Label>> labels_every(const Table& table, const std::vector<Pixel>& path,
                                               std::size_t n, const LabelRoom& room,
                                               bool all_or_nothing) {
  std::vector<Label> placed;
  for (std::size_t i = 0; i < path.size(); i += n) {
    if (auto label = place_label(table, path, i, room, placed)) {
      placed.push_back(*label);
    } else if (all_or_nothing) {
      return std::nullopt;
    }
  }
  const std::size_t last = path.size() - 1;
  if (last % n != 0) {
    if (auto label = place_label(table, path, last, room, placed)) {
      placed.push_back(*label);
    }
  }
  return placed;
}

}  // namespace

std::vector<Label> date_labels(const Table& table, const std::vector<Pixel>& path,
                               const ChartOptions& options, const LabelRoom& room,
                               std::size_t tick_every, int& every) {
  if (options.label_every > 0) {
    every = options.label_every;
    return *labels_every(table, path, static_cast<std::size_t>(every), room, false);
  }
  // The smallest spacing from 1, 2, 3, 5 times a power of ten... at which
  // every label finds room and the labels stand, on average, some way apart
  // along the path (a label at every tick of a slow path reads as a blur).
  const double length = path_length(path);
  static constexpr std::array<std::size_t, 4> kMantissas{1, 2, 3, 5};
  for (std::size_t power = 1;; power *= 10) {
    for (const std::size_t m : kMantissas) {
      const std::size_t n = m * power;
      if (n % tick_every != 0) continue;  // a label stands at a tick
      if (n >= path.size()) {
        every = static_cast<int>(n);
        return *labels_every(table, path, n, room, false);
      }
      const double spacing = length / static_cast<double>((path.size() - 1) / n);
      if (spacing < kLeastLabelSpacing) continue;
      if (auto labels = labels_every(table, path, n, room, true)) {
        every = static_cast<int>(n);
        return *labels;
      }
    }
  }
}

}  // namespace mpeph::chart
