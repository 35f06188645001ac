#include "chart/panels.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <string_view>
#include <utility>

#include "chart/date_labels.h"
#include "chart/grid.h"
#include "chart/notes.h"
#include "chart/path.h"
#include "chart/plot.h"
#include "chart/svg_text.h"

namespace mpeph::chart {
namespace {

// The layout of a document of several panels, pixels.
constexpr double kPanelCaptionHeight = 30.0;  // over each panel of several
constexpr double kPanelGap = 75.0;            // from one panel's area to the next one's caption

// Stars brighter than this keep their discs clear of every label.
constexpr double kClearedStarMagnitude = 4.0;

// The faintest stars named: Greek letters to about the fifth magnitude on a
// chart of some twenty pixels per degree, fewer on a wider one and more on a
// closer one.
double named_limit(const Frame& frame, double limit) {
  const double pixels_per_degree = frame.scale * kRadiansPerDegree;
  const double named = pixels_per_degree < 10.0   ? 3.0
                       : pixels_per_degree < 16.0 ? 4.0
                       : pixels_per_degree < 40.0 ? 4.6
                                                  : 6.0;
  return std::min(limit, named);
}

// The ids of a panel after the first get its number in front ("p2-path"),
// and so do the references to them, so that every id of the document stays
// its own.  (Texts hold no quotes or "url(#" unescaped.)
void number_ids(std::string& svg, std::size_t index) {
  // (Built piece by piece: GCC 12 warns wrongly of an overlap in "p" + a string.)
  std::string prefix = "p";
  prefix += std::to_string(index + 1);
  prefix += '-';
  for (const std::string_view mark : {std::string_view(" id=\""), std::string_view("url(#")}) {
    for (std::size_t at = svg.find(mark); at != std::string::npos; at = svg.find(mark, at + 1)) {
      svg.insert(at + mark.size(), prefix);
    }
  }
}

}  // namespace

std::vector<std::pair<std::size_t, std::size_t>> path_stretches(const std::vector<SkyPlace>& path) {
  std::vector<std::pair<std::size_t, std::size_t>> out;
  // Each row's unit vector once: a table of many rows is tried at several reaches.
  std::vector<astro::Vector3> u;
  u.reserve(path.size());
  for (const SkyPlace& p : path) u.push_back(unit_vector(p));
  for (double reach = kPanelReachDegrees * kRadiansPerDegree;;
       reach = std::min(reach * 1.5, kGreatestPanelReachDegrees * kRadiansPerDegree)) {
    out.clear();
    std::size_t first = 0;
    for (std::size_t i = 1; i < path.size() && out.size() < kMostPanels; ++i) {
      if (separation(u[i], u[first]) > reach) {
        out.emplace_back(first, i - 1 > first ? i - 1 : i);
        first = out.back().second;
      }
    }
    const bool at_most = reach >= kGreatestPanelReachDegrees * kRadiansPerDegree;
    if (out.size() == kMostPanels && !at_most) continue;
    if (out.size() < kMostPanels && (out.empty() || first < path.size() - 1)) {
      // A short remainder goes with the stretch before it.
      bool short_tail = !out.empty();
      for (std::size_t i = first; i < path.size() && short_tail; ++i) {
        short_tail = separation(u[i], u[first]) < reach / 3.0;
      }
      if (short_tail) {
        out.back().second = path.size() - 1;
      } else {
        out.emplace_back(first, path.size() - 1);
      }
    }
    return out;
  }
}

// The rows of a stretch as a table of their own.
Table stretch_of(const Table& table, std::size_t first, std::size_t last) {
  Table t;
  t.name = table.name;
  t.site = table.site;
  t.time_scale = table.time_scale;
  t.equinox = table.equinox;
  t.rows.assign(table.rows.begin() + static_cast<std::ptrdiff_t>(first),
                table.rows.begin() + static_cast<std::ptrdiff_t>(last) + 1);
  return t;
}

// Draws one panel: the sky of the stretch with its path, labels and grid.
Panel draw_panel(std::string& document, const Table& stretch, const std::vector<SkyPlace>& places,
                 const StarData& stars, const ChartOptions& options, const Frame& frame,
                 const std::vector<Box>& reserved, std::size_t index, StarLayer& layer) {
  Panel panel;
  panel.frame = frame;
  const Area& a = frame.area;
  for (const SkyPlace& p : places) panel.path.push_back(to_pixel(panel.frame, p));
  panel.tick_every = tick_spacing(panel.path);
  const std::vector<Pixel> drawn = thinned(panel.path);
  std::string svg;
  svg += "<defs><clipPath id=\"sky-clip\"><rect x=\"" + number(a.left) + "\" y=\"" + number(a.top) +
         "\" width=\"" + number(a.width) + "\" height=\"" + number(a.height) +
         "\"/></clipPath></defs>\n";
  std::string labels;  // the grid's labels on the border
  std::string names;   // names in the sky, clear of each other and of the path
  LabelRoom room{a, &drawn, reserved};
  svg += "<g clip-path=\"url(#sky-clip)\">\n";
  draw_milky_way(svg, panel.frame, stars.milky_way);
  draw_grid(svg, labels, room, panel.frame);
  draw_boundaries(svg, panel.frame, stars.boundaries);
  draw_figures(svg, panel.frame, stars.figures);
  layer = draw_stars(svg, panel.frame, stars.stars, stars.limit);
  reserve_discs(room, layer.discs, kClearedStarMagnitude);
  const std::vector<Label> dates =
      date_labels(stretch, panel.path, options, room, panel.tick_every, panel.label_every);
  for (const Label& l : dates) room.taken.push_back(l.box);
  draw_star_labels(names, room, layer.discs, named_limit(panel.frame, layer.limit));
  draw_constellation_names(names, room, panel.frame, stars.names, stars.boundaries);
  draw_path(svg, panel, drawn, dates, "path");
  svg += names;
  svg += "</g>\n";
  svg += "<rect x=\"" + number(a.left) + "\" y=\"" + number(a.top) + "\" width=\"" +
         number(a.width) + "\" height=\"" + number(a.height) +
         "\" fill=\"none\" stroke=\"#000000\" stroke-width=\"1\"/>\n";
  svg += "<g id=\"grid-labels\" fill=\"" + std::string(kLabelColour) + "\">\n" + labels + "</g>\n";
  for (const Label& l : dates) panel.labelled_rows.push_back(l.row);
  if (index > 0) number_ids(svg, index);
  document += svg;
  return panel;
}

void keep_first_panel(Chart& chart) {
  const Panel& p0 = chart.panels.front();
  chart.frame = p0.frame;
  chart.path = p0.path;
  chart.label_every = p0.label_every;
  chart.tick_every = p0.tick_every;
  chart.labelled_rows = p0.labelled_rows;
}

namespace {

// The area of panel k of n.
Area panel_area(std::size_t k, std::size_t n) {
  const double caption = n > 1 ? kPanelCaptionHeight : 0.0;
  const double pitch = caption + kSkyArea.height + kPanelGap;
  return {kSkyArea.left, kSkyArea.top + caption + k * pitch, kSkyArea.width, kSkyArea.height};
}

std::vector<SkyPlace> part_of(const std::vector<SkyPlace>& places, std::size_t first,
                              std::size_t last) {
  return {places.begin() + static_cast<std::ptrdiff_t>(first),
          places.begin() + static_cast<std::ptrdiff_t>(last) + 1};
}

}  // namespace

std::vector<Frame> panel_frames(const std::vector<SkyPlace>& places) {
  const auto stretches = path_stretches(places);
  std::vector<Frame> frames;
  for (std::size_t k = 0; k < stretches.size(); ++k) {
    frames.push_back(fit_frame(part_of(places, stretches[k].first, stretches[k].second),
                               panel_area(k, stretches.size())));
  }
  return frames;
}

Chart draw_panels(const Table& table, const StarData& stars, const ChartOptions& options,
                  const std::vector<SkyPlace>& places) {
  Chart chart;
  const auto stretches = path_stretches(places);
  const std::size_t n = stretches.size();
  const double caption = n > 1 ? kPanelCaptionHeight : 0.0;
  const double pitch = caption + kSkyArea.height + kPanelGap;
  const double last_bottom = kSkyArea.top + caption + (n - 1) * pitch + kSkyArea.height;
  const Area plot{kPlotArea.left, last_bottom + kPlotGap, kPlotArea.width, kPlotArea.height};
  std::string& svg = chart.svg;
  begin_document(svg, table, options, plot.top + kDocumentHeight - kPlotArea.top);

  StarLayer layer;
  StarCount count;
  for (std::size_t k = 0; k < n; ++k) {
    const auto [first, last] = stretches[k];
    const Area a = panel_area(k, n);
    const Table stretch = stretch_of(table, first, last);
    if (n > 1) {
      std::string text =
          "Panel " + std::to_string(k + 1) + " of " + std::to_string(n) + ": " + span_text(stretch);
      if (k + 1 == n && last + 1 < table.rows.size()) {
        text += " (the " + std::to_string(table.rows.size() - 1 - last) +
                " later rows are not drawn: chart a shorter span)";
      }
      append_text(svg, {a.left, a.top - caption + 4.0}, "start", 13.0, text,
                  "font-weight=\"bold\"");
    }
    const std::vector<SkyPlace> part = part_of(places, first, last);
    Panel panel = draw_panel(svg, stretch, part, stars, options, fit_frame(part, a), {}, k, layer);
    count_stars(count, layer, k == 0);
    panel.first_row = first;
    panel.last_row = last;
    for (std::size_t& row : panel.labelled_rows) row += first;
    chart.panels.push_back(std::move(panel));
  }
  keep_first_panel(chart);
  count.object_faintest = faintest_magnitude(table);
  draw_notes(svg, table, stars, layer, count, chart.panels.back().frame.area, 38.0);
  draw_plot(svg, table, plot);
  svg += "</svg>\n";
  return chart;
}

}  // namespace mpeph::chart
