#include "chart/path.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "chart/svg_text.h"

namespace mpeph::chart {
namespace {

constexpr double kTickHalfLength = 4.5;
constexpr double kLeastTickSpacing = 5.0;  // mean distance of the ticks along the path

}  // namespace

// The length of a polyline.
double path_length(const std::vector<Pixel>& path) {
  double length = 0.0;
  for (std::size_t i = 1; i < path.size(); ++i) {
    length += std::hypot(path[i].x - path[i - 1].x, path[i].y - path[i - 1].y);
  }
  return length;
}

// The unit direction of motion at row i (from its neighbours), or nothing
// for a path that does not move there.
std::optional<Pixel> direction_at(const std::vector<Pixel>& path, std::size_t i) {
  const Pixel& p = path[i == 0 ? 0 : i - 1];
  const Pixel& q = path[i + 1 < path.size() ? i + 1 : i];
  const double length = std::hypot(q.x - p.x, q.y - p.y);
  if (length < 1e-6) return std::nullopt;
  return Pixel{(q.x - p.x) / length, (q.y - p.y) / length};
}

void arrowhead(std::string& svg, const Pixel& tip, const Pixel& direction) {
  constexpr double kLength = 10.0;
  constexpr double kHalfWidth = 4.0;
  const Pixel back{tip.x - direction.x * kLength, tip.y - direction.y * kLength};
  const Pixel side{-direction.y * kHalfWidth, direction.x * kHalfWidth};
  svg += "<polygon points=\"" +
         points_attribute(
             {tip, {back.x + side.x, back.y + side.y}, {back.x - side.x, back.y - side.y}}) +
         "\"/>\n";
}

void draw_path(std::string& svg, const Panel& chart, const std::vector<Pixel>& drawn,
               const std::vector<Label>& labels, const std::string& id) {
  const std::vector<Pixel>& path = chart.path;
  svg += "<g id=\"motion\" fill=\"" + std::string(kPathColour) + "\" stroke=\"" +
         std::string(kPathColour) + "\">\n";
  // A path shorter than a pixel (one row, or rows closer than the table
  // prints) is marked by a ring.
  if (drawn.size() > 1 && path_length(drawn) >= 1.0) {
    append_polyline(svg, drawn,
                    "id=\"" + id + "\" fill=\"none\" stroke-width=\"2\" stroke-linejoin=\"round\"");
  } else {
    svg += "<circle id=\"" + id + "\" cx=\"" + number(path[0].x) + "\" cy=\"" + number(path[0].y) +
           "\" r=\"3\" fill=\"none\" stroke-width=\"2\"/>\n";
  }
  // A tick across the path at every row (every tick_every-th row where
  // the rows stand closer than a few pixels).
  for (std::size_t i = 0; i < path.size() && path.size() > 1; i += chart.tick_every) {
    const auto d = direction_at(path, i);
    if (!d) continue;
    const Pixel n{-d->y * kTickHalfLength, d->x * kTickHalfLength};
    append_line(svg, {path[i].x - n.x, path[i].y - n.y}, {path[i].x + n.x, path[i].y + n.y},
                "stroke-width=\"1.2\"");
  }
  // The direction of motion: arrowheads along the path, about every 150
  // pixels, and one near the end.
  svg += "<g id=\"arrows\" stroke=\"none\">\n";
  double travelled = 0.0;
  double next_arrow = 70.0;
  bool any = false;
  const double total = path_length(path);
  if (total > 4.0) {
    const double last_arrow = std::max(total * 0.5, total - 25.0);
    for (std::size_t i = 1; i < path.size(); ++i) {
      const Pixel& p = path[i - 1];
      const Pixel& q = path[i];
      const double length = std::hypot(q.x - p.x, q.y - p.y);
      if (length < 1e-6) continue;
      const Pixel d{(q.x - p.x) / length, (q.y - p.y) / length};
      // An arrowhead whose tip stands a little ahead of the point `at` pixels along the path.
      const auto arrow_at = [&](double at) {
        const double t = (at - travelled) / length;
        arrowhead(svg, {p.x + t * (q.x - p.x) + 5.0 * d.x, p.y + t * (q.y - p.y) + 5.0 * d.y}, d);
        any = true;
      };
      while (next_arrow <= travelled + length && next_arrow <= last_arrow + 1e-9) {
        arrow_at(next_arrow);
        next_arrow += 150.0;
      }
      if (!any && travelled + length >= last_arrow) arrow_at(last_arrow);
      travelled += length;
    }
  }
  svg += "</g>\n";
  svg += "<g id=\"dates\" stroke=\"none\" fill=\"" + std::string(kLabelColour) + "\">\n";
  for (const Label& l : labels) append_text(svg, l.anchor, "middle", kLabelFont, l.text, kTextHalo);
  svg += "</g>\n</g>\n";
}

// The smallest of 1, 2, 5, 10, 20, 50... rows at which the ticks stand, on
// average, at least kLeastTickSpacing pixels apart along the path.
std::size_t tick_spacing(const std::vector<Pixel>& path) {
  if (path.size() < 2) return 1;
  const double mean = path_length(path) / static_cast<double>(path.size() - 1);
  static constexpr std::array<std::size_t, 3> kMantissas{1, 2, 5};
  for (std::size_t power = 1;; power *= 10) {
    for (const std::size_t m : kMantissas) {
      if (mean * static_cast<double>(m * power) >= kLeastTickSpacing || m * power >= path.size()) {
        return m * power;
      }
    }
  }
}

}  // namespace mpeph::chart
