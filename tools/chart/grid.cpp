#include "chart/grid.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <initializer_list>
#include <optional>
#include <vector>

#include "chart/sky.h"
#include "chart/svg_text.h"

namespace mpeph::chart {
namespace {

constexpr double kMinutesPerCircle = kHoursPerCircle * 60.0;

constexpr const char* kGridColour = "#9db4cc";

// Room (radians) for rounding where a circle's arc within reach is worked out.
constexpr double kArcMargin = 1e-3;

// Grid lines are sampled every few pixels (at the centre's scale), within
// these bounds in degrees.
constexpr double kSamplePixels = 4.0;
constexpr double kLeastSampleDegrees = 0.02;
constexpr double kGreatestSampleDegrees = 1.0;

double sample_degrees(const Frame& frame) {
  return std::clamp(kSamplePixels / (frame.scale * kRadiansPerDegree), kLeastSampleDegrees,
                    kGreatestSampleDegrees);
}

// The field the area shows, degrees across its middle (width) and down it (height).
struct Field {
  double width_degrees = 0.0;
  double height_degrees = 0.0;
  double ra_span_minutes = 0.0;  // right ascension spanned by the area, minutes of time
};

Field field_of(const Frame& frame) {
  const Area& a = frame.area;
  Field f;
  const double mid_x = a.left + a.width / 2.0;
  const double mid_y = a.top + a.height / 2.0;
  f.width_degrees =
      separation(from_pixel(frame, {a.left, mid_y}), from_pixel(frame, {a.left + a.width, mid_y})) /
      kRadiansPerDegree;
  f.height_degrees =
      separation(from_pixel(frame, {mid_x, a.top}), from_pixel(frame, {mid_x, a.top + a.height})) /
      kRadiansPerDegree;
  // The right ascensions met along the border and through the middle, as
  // offsets from the centre's; a pole inside the area spans all hours.
  const std::array<SkyPlace, 2> poles{SkyPlace{0.0, kPi / 2.0}, SkyPlace{0.0, -kPi / 2.0}};
  for (const SkyPlace& pole : poles) {
    if (separation(pole, frame.centre) < kPi / 2.0 && inside(a, to_pixel(frame, pole))) {
      f.ra_span_minutes = kMinutesPerCircle;
      return f;
    }
  }
  double least = 0.0;
  double most = 0.0;
  constexpr int kSteps = 40;
  for (int i = 0; i <= kSteps; ++i) {
    const double t = static_cast<double>(i) / kSteps;
    const std::array<Pixel, 5> samples{
        Pixel{a.left + t * a.width, a.top}, Pixel{a.left + t * a.width, a.top + a.height},
        Pixel{a.left, a.top + t * a.height}, Pixel{a.left + a.width, a.top + t * a.height},
        Pixel{a.left + t * a.width, mid_y}};
    for (const Pixel& s : samples) {
      const double offset = std::remainder(from_pixel(frame, s).ra - frame.centre.ra, 2.0 * kPi);
      least = std::min(least, offset);
      most = std::max(most, offset);
    }
  }
  f.ra_span_minutes = (most - least) / (2.0 * kPi) * kMinutesPerCircle;
  return f;
}

// The smallest step of the list that gives at most `lines` lines over the span.
double grid_step(double span, double lines, std::initializer_list<double> steps) {
  for (const double s : steps) {
    if (span / s <= lines) return s;
  }
  return *(steps.end() - 1);
}

std::string ra_label(double minutes, double step_minutes) {
  const int total = static_cast<int>(std::lround(minutes)) % static_cast<int>(kMinutesPerCircle);
  const int h = total / 60;
  const int m = total % 60;
  if (step_minutes >= 60.0) return std::to_string(h) + "h";
  return std::to_string(h) + "h" + (m < 10 ? "0" : "") + std::to_string(m) + "m";
}

std::string dec_label(double degrees) {
  const int d = static_cast<int>(std::lround(degrees));
  if (d == 0) return "0\u00b0";
  return (d > 0 ? "+" : "\u2212") + std::to_string(std::abs(d)) + "\u00b0";
}

// Where a polyline crosses the horizontal line y (horizontal) or the
// vertical line x between lo and hi; the first crossing.
std::optional<Pixel> crossing(const std::vector<Pixel>& line, bool horizontal, double at, double lo,
                              double hi) {
  for (std::size_t i = 1; i < line.size(); ++i) {
    const Pixel& p = line[i - 1];
    const Pixel& q = line[i];
    const double a = horizontal ? p.y : p.x;
    const double b = horizontal ? q.y : q.x;
    if ((a - at) * (b - at) > 0.0 || a == b) continue;
    const double t = (at - a) / (b - a);
    const Pixel c{p.x + t * (q.x - p.x), p.y + t * (q.y - p.y)};
    const double along = horizontal ? c.x : c.y;
    if (along >= lo && along <= hi) return c;
  }
  return std::nullopt;
}

// The measures of the grid's labels, pixels.
struct GridLayout {
  double font = 11.0;
  double pole_font = 10.0;        // of a circle round a pole, labelled inside the area
  double edge_gap = 5.0;          // between the area's edge and a label
  double baseline_down = 4.0;     // a declination's baseline under its line
  double bottom_baseline = 15.0;  // an hour's baseline under the bottom edge
  double top_margin = 8.0;        // no declination is labelled nearer the top corners
  double bottom_margin = 4.0;     // nor nearer the bottom ones
  double side_margin = 10.0;      // no hour nearer the side corners
  double label_room = 8.0;        // added to an hour label's width between two labels
  double pole_inset = 12.0;       // a pole circle's label stays this far inside the area
  double pole_offset = 3.0;       // right of and above the circle's lowest point
  double inside_lift = 3.0;       // a label inside a side edge stands above its line
};
constexpr GridLayout kGridLayout{};

// Where a curve's label goes: at one of the edges it crosses, once per curve.
struct EdgeLabels {
  std::vector<double> used;  // positions of the labels along an edge
  // Whether a label of `room` pixels fits at the position; if so, it is taken.
  bool free_at(double position, double room) {
    for (const double u : used) {
      if (std::fabs(u - position) < room) return false;
    }
    used.push_back(position);
    return true;
  }
};

// A circle wholly inside the area (round a pole) is labelled where it is
// lowest on the chart.
void label_pole_circle(std::string& labels, LabelRoom& room,
                       const std::vector<std::vector<Pixel>>& runs, double d) {
  const GridLayout& l = kGridLayout;
  const Area& a = room.area;
  const bool wholly_inside =
      runs.size() == 1 && std::all_of(runs.front().begin(), runs.front().end(),
                                      [&a](const Pixel& p) { return inside(a, p); });
  if (!wholly_inside) return;
  Pixel low = runs.front().front();
  for (const auto& run : runs) {
    for (const Pixel& p : run) {
      if (p.y > low.y && inside(a, p, -l.pole_inset)) low = p;
    }
  }
  // Clear of the path and of the other labels in the area.
  const Pixel at{low.x + l.pole_offset, low.y - l.pole_offset};
  const Box box = text_box(at, "start", l.pole_font, dec_label(d));
  if (inside(a, low, -l.pole_inset) && room.free(box)) {
    room.taken.push_back(box);
    append_text(labels, at, "start", l.pole_font, dec_label(d), kTextHalo);
  }
}

// Labels of grid lines where a line leaves the area: on the border outside
// the edge of the line's own scale (declinations at the left, hours at the
// bottom), else just inside the edge it crosses, with a halo and clear of
// the path and the other labels in the area, so that no lone label stands
// off in the border. A label keeps clear of the others along its edge.
class EdgeLabeller {
 public:
  EdgeLabeller(std::string& labels, LabelRoom& room) : labels_(labels), room_(room) {}

  // Labels the run at the first edge in `order` it crosses where there is
  // room (0 left, 1 right, 2 bottom, 3 top); the first edge of `order` is
  // the scale's own; false when there is no room.
  bool label(const std::vector<Pixel>& run, const std::string& text,
             const std::array<int, 4>& order) {
    const GridLayout& l = kGridLayout;
    const Area& a = room_.area;
    const double bottom = a.top + a.height;
    const double right = a.left + a.width;
    const double width = text_width(text, l.font) + l.label_room;
    const double height = l.font + l.label_room / 2.0;
    for (const int edge : order) {
      const bool side = edge < 2;
      const std::optional<Pixel> c = side ? crossing(run, false, edge == 0 ? a.left : right,
                                                     a.top + l.top_margin, bottom - l.bottom_margin)
                                          : crossing(run, true, edge == 2 ? bottom : a.top,
                                                     a.left + l.side_margin, right - l.side_margin);
      if (!c) continue;
      const double along = side ? c->y : c->x;
      if (edge == order[0]) {
        if (!edges_[edge].free_at(along, side ? height : width)) continue;
        if (edge == 0) {
          append_text(labels_, {a.left - l.edge_gap, c->y + l.baseline_down}, "end", l.font, text);
        } else {
          append_text(labels_, {c->x, bottom + l.bottom_baseline}, "middle", l.font, text);
        }
        return true;
      }
      const Pixel at = edge == 0   ? Pixel{a.left + l.edge_gap, c->y - l.inside_lift}
                       : edge == 1 ? Pixel{right - l.edge_gap, c->y - l.inside_lift}
                       : edge == 2 ? Pixel{c->x, bottom - l.edge_gap}
                                   : Pixel{c->x, a.top + l.edge_gap + l.font};
      const std::string_view anchor = edge == 0 ? "start" : edge == 1 ? "end" : "middle";
      const Box box = text_box(at, anchor, l.font, text);
      if (!room_.free(box)) continue;
      if (!edges_[edge].free_at(along, side ? height : width)) continue;
      room_.taken.push_back(box);
      append_text(labels_, at, anchor, l.font, text, kTextHalo);
      return true;
    }
    return false;
  }

 private:
  std::string& labels_;
  LabelRoom& room_;
  std::array<EdgeLabels, 4> edges_;
};

// The half-width (radians of right ascension) of the arc of the circle of
// declination `dec` that passes within `reach` of the centre, or nothing
// when the whole circle may (near a pole).
std::optional<double> arc_within(double dec, const SkyPlace& centre, double reach) {
  const double across = std::cos(dec) * std::cos(centre.dec);
  if (across < 1e-6) return std::nullopt;
  const double least_cosine = (std::cos(reach) - std::sin(dec) * std::sin(centre.dec)) / across;
  if (least_cosine <= -1.0) return std::nullopt;
  return std::acos(std::min(1.0, least_cosine));
}

// The circles of declination, labelled at the left edge or else the right,
// or where they leave the area at the bottom or the top.
void draw_declination_circles(std::string& svg, EdgeLabeller& edges, std::string& labels,
                              LabelRoom& room, const Frame& frame, double dec_step) {
  const double reach = drawn_reach(frame);
  for (double d = -90.0 + dec_step; d < 90.0 - 1e-9; d += dec_step) {
    // A circle that passes no nearer the centre than the reach draws nothing.
    if (std::fabs(d * kRadiansPerDegree - frame.centre.dec) > reach) continue;
    std::vector<SkyPlace> curve;
    const double sample = sample_degrees(frame);
    // The points far round the circle from the centre are none of them
    // drawn: one of each such stretch stands for it, to end the run before.
    const std::optional<double> half = arc_within(d * kRadiansPerDegree, frame.centre, reach);
    bool out_of_reach = false;
    for (double r = 0.0; r <= 360.0 + 1e-9; r += sample) {
      const double ra = r * kRadiansPerDegree;
      const bool out =
          half && std::fabs(std::remainder(ra - frame.centre.ra, 2.0 * kPi)) > *half + kArcMargin;
      if (!out || !out_of_reach) curve.push_back({ra, d * kRadiansPerDegree});
      out_of_reach = out;
    }
    const auto runs = visible_runs(frame, curve);
    bool labelled = false;
    for (const auto& run : runs) {
      append_polyline(svg, run, "");
      labelled = labelled || edges.label(run, dec_label(d), {0, 1, 2, 3});
    }
    if (!labelled) label_pole_circle(labels, room, runs, d);
  }
}

// The hour circles, labelled at the bottom edge or else the top, or where
// they leave the area at the sides.
void draw_hour_circles(std::string& svg, EdgeLabeller& edges, const Frame& frame, double ra_step) {
  const double reach = drawn_reach(frame);
  for (double m = 0.0; m < kMinutesPerCircle - 1e-9; m += ra_step) {
    // The half circle's nearest approach to the centre: across to it where
    // the centre is within 6 hours of it, else at the nearer pole.
    const double ra = m / kMinutesPerCircle * 2.0 * kPi;
    const double apart = std::remainder(ra - frame.centre.ra, 2.0 * kPi);
    const double nearest =
        std::cos(apart) >= 0.0
            ? std::asin(std::min(1.0, std::cos(frame.centre.dec) * std::fabs(std::sin(apart))))
            : kPi / 2.0 - std::fabs(frame.centre.dec);
    if (nearest > reach) continue;
    std::vector<SkyPlace> curve;
    const double sample = sample_degrees(frame);
    // As on the circles of declination: one point stands for each stretch
    // whose declination alone puts it out of reach.
    bool out_of_reach = false;
    for (double dd = -90.0; dd <= 90.0 + 1e-9; dd += sample) {
      const double dec = dd * kRadiansPerDegree;
      const bool out = std::fabs(dec - frame.centre.dec) > reach + kArcMargin;
      if (!out || !out_of_reach) curve.push_back({m / kMinutesPerCircle * 2.0 * kPi, dec});
      out_of_reach = out;
    }
    bool labelled = false;
    for (const auto& run : visible_runs(frame, curve)) {
      append_polyline(svg, run, "");
      labelled = labelled || edges.label(run, ra_label(m, ra_step), {2, 3, 0, 1});
    }
  }
}

}  // namespace

void draw_grid(std::string& svg, std::string& labels, LabelRoom& room, const Frame& frame) {
  const Field field = field_of(frame);
  const double dec_step = grid_step(field.height_degrees, 6.0, {1, 2, 5, 10, 15, 20, 30});
  const double ra_step =
      grid_step(field.ra_span_minutes, 8.0, {5, 10, 15, 20, 30, 60, 120, 180, 240, 360});
  svg += "<g id=\"grid\" fill=\"none\" stroke=\"" + std::string(kGridColour) +
         "\" stroke-width=\"0.7\">\n";
  EdgeLabeller edges(labels, room);
  draw_declination_circles(svg, edges, labels, room, frame, dec_step);
  draw_hour_circles(svg, edges, frame, ra_step);
  svg += "</g>\n";
}

}  // namespace mpeph::chart
