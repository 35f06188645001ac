/*
 * Builds the SVG document of a finder view, a square chart centred on the object at one row, with
 * a caption, notes and the plot under it. The frame fixes the scale, and from it come the rows in
 * view, the marks and the panel of sky. The marks and the object's date run before the panel,
 * because each records the box it fills in one shared list that the later labels must avoid. Their
 * markup is held back and appended after the panel's. A separate lookup finds the table row for a
 * Julian Date.
 */
#include "chart/finder.h"

#include <array>
#include <cmath>
#include <cstdio>
#include <string>
#include <utility>

#include "chart/date_labels.h"
#include "chart/labels.h"
#include "chart/notes.h"
#include "chart/panels.h"
#include "chart/path.h"
#include "chart/plot.h"
#include "chart/svg_text.h"
#include "table/sky_columns.h"

namespace mpeph::chart {
namespace {

// The scale bars a finder view may have: the longest not over a quarter of
// the field.
ScaleBar scale_bar(const Frame& frame, double field_degrees) {
  // Ordered from longest to shortest, since the loop below stops at the first bar that fits. A
  // field of 5° allows 1.25°, so the 1° bar is taken; a field of 1° allows 0.25° and gets 15′. If
  // none fitted, the last and shortest would remain.
  static constexpr std::array<std::pair<double, const char*>, 8> kBars{{
      {5.0, "5\u00b0"},
      {2.0, "2\u00b0"},
      {1.0, "1\u00b0"},
      {0.5, "30\u2032"},
      {1.0 / 3.0, "20\u2032"},
      {0.25, "15\u2032"},
      {1.0 / 6.0, "10\u2032"},
      {1.0 / 12.0, "5\u2032"},
  }};
  ScaleBar bar;
  for (const auto& [degrees, text] : kBars) {
    bar.degrees = degrees;
    bar.text = text;
    if (degrees <= field_degrees / 4.0) break;
  }
  // At the centre's scale: a length on the sky of 2 tan(angle / 2) in the plane.
  const double length = frame.scale * 2.0 * std::tan(bar.degrees * kRadiansPerDegree / 2.0);
  const Area& a = frame.area;
  bar.from = {a.left + 24.0, a.top + a.height - 24.0};
  bar.to = {bar.from.x + length, bar.from.y};
  return bar;
}

// The unit pixel direction of a small step from place p.
Pixel direction_of_step(const Frame& frame, const SkyPlace& p, const SkyPlace& q) {
  // The two places must fall on different pixels, since the difference is divided by its own
  // length. Pixel y grows downwards, so a direction up the chart has a negative y.
  const Pixel a = to_pixel(frame, p);
  const Pixel b = to_pixel(frame, q);
  const double length = std::hypot(b.x - a.x, b.y - a.y);
  return {(b.x - a.x) / length, (b.y - a.y) / length};
}

// The marks of a finder view: the ring round the object, the scale bar, and
// the arrows to north and east; their boxes go into `reserved`.
void draw_finder_marks(std::string& svg, Chart& chart, const Frame& frame, const SkyPlace& at,
                       std::vector<Box>& reserved, double field_degrees) {
  const Pixel c = to_pixel(frame, at);
  constexpr double kRing = 9.0;
  // The box reaches 11 pixels from the centre: the ring's radius of 9 and 2 more, which takes in
  // the outer half of its stroke.
  reserved.push_back({c.x - kRing - 2.0, c.y - kRing - 2.0, c.x + kRing + 2.0, c.y + kRing + 2.0});
  std::string out = "<g id=\"finder-marks\" fill=\"none\" stroke=\"" + std::string(kPathColour) +
                    "\" stroke-width=\"1.8\">\n";
  out += "<circle id=\"object\" cx=\"" + number(c.x) + "\" cy=\"" + number(c.y) + "\" r=\"" +
         number(kRing) + "\"/>\n";
  const ScaleBar bar = scale_bar(frame, field_degrees);
  out += "</g>\n<g id=\"scale-bar\" stroke=\"#000000\" stroke-width=\"2\">\n";
  append_line(out, bar.from, bar.to, "");
  append_line(out, {bar.from.x, bar.from.y - 4.0}, {bar.from.x, bar.from.y + 4.0}, "");
  append_line(out, {bar.to.x, bar.to.y - 4.0}, {bar.to.x, bar.to.y + 4.0}, "");
  const Pixel text_at{(bar.from.x + bar.to.x) / 2.0, bar.from.y - 8.0};
  append_text(out, text_at, "middle", 12.0, bar.text, "fill=\"#000000\" " + std::string(kTextHalo));
  reserved.push_back({bar.from.x - 4.0, text_at.y - 12.0, bar.to.x + 4.0, bar.from.y + 6.0});
  chart.scale_bar = bar;
  // North and east from the object's place (a step south near the north pole).
  const double step = 0.05 * kRadiansPerDegree;
  // A step north from within 0.05° of the pole would give a declination beyond 90°, so the step
  // goes south there and its direction is reversed below.
  const bool near_pole = at.dec + step > kPi / 2.0;
  const SkyPlace north{at.ra, near_pole ? at.dec - step : at.dec + step};
  chart.north = direction_of_step(frame, at, north);
  if (near_pole) chart.north = {-chart.north.x, -chart.north.y};
  // Circles of declination shrink with the cosine of the declination, so the step in right
  // ascension is divided by it to stay about 0.05° on the sky: at declination 60° it is 0.1° of
  // right ascension.
  chart.east = direction_of_step(frame, at, {at.ra + step / std::cos(at.dec), at.dec});
  const Area& a = frame.area;
  const Pixel o{a.left + a.width - 50.0, a.top + 50.0};
  constexpr double kArrow = 30.0;
  out += "</g>\n<g id=\"compass\" stroke=\"#000000\" fill=\"#000000\" stroke-width=\"1.5\">\n";
  for (const auto& [d, text] : {std::pair{chart.north, "N"}, std::pair{chart.east, "E"}}) {
    const Pixel tip{o.x + kArrow * d.x, o.y + kArrow * d.y};
    append_line(out, o, tip, "");
    arrowhead(out, tip, d);
    // The letter stands 9 pixels past the tip, its baseline 4 lower to centre it there. It turns
    // off the stroke it would inherit from the group, which would thicken it.
    append_text(out, {tip.x + 9.0 * d.x, tip.y + 9.0 * d.y + 4.0}, "middle", 12.0, text,
                "stroke=\"none\"");
  }
  // A square round the arrows' common origin, so it holds them and their letters whichever way
  // north and east point. It reaches 46 pixels from an origin 50 inside the corner, and so stays
  // within the area.
  reserved.push_back(
      {o.x - kArrow - 16.0, o.y - kArrow - 16.0, o.x + kArrow + 16.0, o.y + kArrow + 16.0});
  out += "</g>\n";
  svg += out;
}

// The date of the finder's row beside its ring, on whichever side the path
// leaves free; its box goes into `reserved`.
void label_object_date(std::string& svg, const Frame& frame, const std::vector<SkyPlace>& part,
                       const TableRow& row, const SkyPlace& at, std::vector<Box>& reserved) {
  std::vector<Pixel> path;
  for (const SkyPlace& p : part) path.push_back(to_pixel(frame, p));
  path = thinned(path);
  const Pixel c = to_pixel(frame, at);
  const std::string text = date_label(row, false);
  constexpr double kGap = 14.0;  // from the object to the text, past the ring
  const double w = text_width(text, kLabelFont);
  // Tried in this order: right, left, above, below, upper right, lower left. The first free place
  // wins; when none is free the date is left off the chart, and the caption still gives it.
  const std::array<Pixel, 6> places{Pixel{c.x + kGap + w / 2.0, c.y + 4.0},
                                    Pixel{c.x - kGap - w / 2.0, c.y + 4.0},
                                    Pixel{c.x, c.y - kGap - 2.0},
                                    Pixel{c.x, c.y + kGap + 10.0},
                                    Pixel{c.x + kGap + w / 2.0, c.y - kGap},
                                    Pixel{c.x - kGap - w / 2.0, c.y + kGap + 8.0}};
  const LabelRoom room{frame.area, &path, reserved};
  for (const Pixel& p : places) {
    const Box b = text_box(p, "middle", kLabelFont, text);
    if (!room.free(b)) continue;
    reserved.push_back(b);
    append_text(
        svg, p, "middle", kLabelFont, text,
        "font-weight=\"bold\" fill=\"" + std::string(kPathColour) + "\" " + std::string(kTextHalo));
    return;
  }
}

// The rows round `row` whose points fall in the area: first and last.
std::pair<std::size_t, std::size_t> rows_in_view(const Frame& frame,
                                                 const std::vector<SkyPlace>& places,
                                                 std::size_t row) {
  // The separation is tested first, so a place 90° or more from the centre counts as out of view
  // without being projected.
  const auto in_view = [&](std::size_t i) {
    return separation(places[i], frame.centre) < kPi / 2.0 &&
           inside(frame.area, to_pixel(frame, places[i]));
  };
  // The walk goes outwards from the row both ways and stops at the first row out of view, so a
  // path that leaves and comes back later is not followed. Rows 10 to 14 in view give 9 to 15.
  std::size_t first = row;
  std::size_t last = row;
  while (first > 0 && in_view(first - 1)) --first;
  while (last + 1 < places.size() && in_view(last + 1)) ++last;
  // One row beyond each end, so that the path runs out of the view.
  return {first > 0 ? first - 1 : first, last + 1 < places.size() ? last + 1 : last};
}

// RA "5h 55.9m", Dec "+24° 10′" of a row.
std::string place_text(const TableRow& row) {
  // Tenths of a minute of time, rounded before they are split so that no 60 can appear; the
  // remainder by 14400 (24 hours) turns 23h 59.96m into 0h 00.0m.
  const int ra_tenths = static_cast<int>(std::lround(row.ra_hours * 600.0)) % 14400;
  // Rounded as a whole number of arcminutes, so 24.995° becomes 25° 00′. The sign is printed apart
  // from the degrees, or −0.3° would lose it: its whole degrees are 0.
  const int dec_minutes = static_cast<int>(std::lround(std::fabs(row.dec_degrees) * 60.0));
  char text[96];
  std::snprintf(text, sizeof text, "RA %dh %02d.%dm, Dec %s%d\u00b0 %02d\u2032", ra_tenths / 600,
                ra_tenths % 600 / 10, ra_tenths % 10, row.dec_degrees < 0.0 ? "\u2212" : "+",
                dec_minutes / 60, dec_minutes % 60);
  return text;
}

}  // namespace

Frame finder_frame(const SkyPlace& at, double field_degrees) {
  Frame frame;
  frame.area = kFinderArea;
  frame.centre = at;
  // In the stereographic plane a point at angle t from the centre lies at 2 tan(t / 2), so the
  // edge, at half the field, lies at 2 tan(field / 4) and the full width is twice that. A field of
  // 5° gives a scale of about 7218.
  frame.scale = kFinderArea.width / (4.0 * std::tan(field_degrees * kRadiansPerDegree / 4.0));
  return frame;
}

Chart draw_finder(const Table& table, const StarData& stars, const ChartOptions& options,
                  const std::vector<SkyPlace>& places) {
  Chart chart;
  // The option must be set, and must index both the table's rows and `places`; neither is checked
  // here.
  const std::size_t row = *options.finder_row;
  const Area& a = kFinderArea;
  const Frame frame = finder_frame(places[row], options.field_degrees);
  const Area plot{kPlotArea.left, a.top + a.height + kPlotGap + 18.0, kPlotArea.width,
                  kPlotArea.height};
  // Keeps the same room from the plot's top to the foot of the page as the layout constants give,
  // 1060 − 830 = 230 pixels.
  begin_document(chart.svg, table, options, plot.top + kDocumentHeight - kPlotArea.top);
  const auto [first, last] = rows_in_view(frame, places, row);
  const Table stretch = stretch_of(table, first, last);
  const std::vector<SkyPlace> part(places.begin() + static_cast<std::ptrdiff_t>(first),
                                   places.begin() + static_cast<std::ptrdiff_t>(last) + 1);
  // Kept apart from the document: the boxes must be known before the panel places its labels, but
  // the marks must come later in the SVG to be painted over the stars.
  std::string marks;
  std::vector<Box> reserved;
  draw_finder_marks(marks, chart, frame, places[row], reserved, options.field_degrees);
  label_object_date(marks, frame, part, table.rows[row], places[row], reserved);
  StarLayer layer;
  Panel panel = draw_panel(chart.svg, stretch, part, stars, options, frame, reserved, 0, layer);
  chart.svg += marks;
  panel.first_row = first;
  panel.last_row = last;
  // The panel was drawn from the stretch, whose row 0 is the table's row `first`; the shift makes
  // these rows of the table again. With `first` 9, row 2 becomes 11.
  for (std::size_t& r : panel.labelled_rows) r += first;
  chart.panels.push_back(std::move(panel));
  keep_first_panel(chart);

  const TableRow& at = table.rows[row];
  char field[32];
  std::snprintf(field, sizeof field, "%g", options.field_degrees);
  std::string caption = "The object on " + date_label(at, true) + ": " + place_text(at);
  bool interpolated = false;
  const std::optional<double> v = magnitude_at(table, row, interpolated);
  if (v) caption += ", V " + magnitude_text(*v) + (interpolated ? " (interpolated)" : "");
  if (at.sky) {
    caption += ", altitude " + table::fixed_text(at.sky->altitude, 1) + "\u00b0, azimuth " +
               table::fixed_text(at.sky->azimuth, 1) + "\u00b0";
  }
  // With the altitude and azimuth the caption keeps to the page's width: a
  // smaller font, and the ring left to the picture.
  caption += " \u00b7 field " + std::string(field) + "\u00b0 across" +
             (at.sky ? "" : ", ringed at the centre");
  append_text(chart.svg, {kSkyArea.left, a.top + a.height + 36.0}, "start", at.sky ? 12.0 : 13.0,
              caption, "font-weight=\"bold\"");
  StarCount count;
  count_stars(count, layer, true);
  // The magnitude handed to the notes is the one in the caption, for this row alone, and is empty
  // when the row has none.
  count.object_faintest = v;
  count.object_at_a_row = true;
  draw_notes(chart.svg, table, stars, layer, count, a, 56.0);
  // Takes the whole table, not the stretch in view.
  draw_plot(chart.svg, table, plot);
  chart.svg += "</svg>\n";
  return chart;
}

std::optional<std::size_t> row_at(const Table& table, double jd) {
  // The first row within 0.005 day (7.2 minutes) wins, in table order; a difference of 0.004
  // matches and 0.006 does not.
  for (std::size_t i = 0; i < table.rows.size(); ++i) {
    if (std::fabs(table.rows[i].jd - jd) < 0.005) return i;
  }
  return std::nullopt;
}

}  // namespace mpeph::chart
