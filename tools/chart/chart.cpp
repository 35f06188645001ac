#include "chart/chart.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <initializer_list>
#include <numbers>
#include <optional>
#include <string_view>

#include "chart/labels.h"
#include "chart/plot.h"
#include "chart/sky_layers.h"
#include "chart/svg_text.h"

namespace mpeph::chart {
namespace {

constexpr double kPi = std::numbers::pi;
constexpr double kMinutesPerCircle = kHoursPerCircle * 60.0;

constexpr const char* kGridColour = "#9db4cc";
constexpr const char* kLabelColour = "#333333";

// Grid lines are sampled every few pixels (at the centre's scale), within
// these bounds in degrees.
constexpr double kSamplePixels = 4.0;
constexpr double kLeastSampleDegrees = 0.02;
constexpr double kGreatestSampleDegrees = 1.0;

double sample_degrees(const Frame& frame) {
  return std::clamp(kSamplePixels / (frame.scale * kRadiansPerDegree), kLeastSampleDegrees,
                    kGreatestSampleDegrees);
}

// Date labels.
constexpr double kLabelFont = 11.0;
constexpr double kLabelHeight = kLabelFont + 1.0;
constexpr double kLabelDescent = 3.0;  // from the baseline to the bottom of the label's room
constexpr double kLabelGap = 7.0;      // from the path point to the label's box
constexpr double kTickHalfLength = 4.5;
constexpr double kLeastLabelSpacing = 45.0;
constexpr double kLeastTickSpacing = 5.0;  // mean distance of the ticks along the path

// The length of a polyline.
double path_length(const std::vector<Pixel>& path) {
  double length = 0.0;
  for (std::size_t i = 1; i < path.size(); ++i) {
    length += std::hypot(path[i].x - path[i - 1].x, path[i].y - path[i - 1].y);
  }
  return length;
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
    append_text(labels, at, "start", l.pole_font, dec_label(d));
  }
}

// Labels of grid lines at the four edges of the area, where a line leaves
// it: a label keeps clear of the others along its edge.
class EdgeLabeller {
 public:
  EdgeLabeller(std::string& labels, const Area& area) : labels_(labels), a_(area) {}

  // Labels the run at the first edge in `order` it crosses where there is
  // room (0 left, 1 right, 2 bottom, 3 top); false when there is none.
  bool label(const std::vector<Pixel>& run, const std::string& text,
             const std::array<int, 4>& order) {
    const GridLayout& l = kGridLayout;
    const double bottom = a_.top + a_.height;
    const double right = a_.left + a_.width;
    const double width = text_width(text, l.font) + l.label_room;
    const double height = l.font + l.label_room / 2.0;
    for (const int edge : order) {
      const bool side = edge < 2;
      const std::optional<Pixel> c = side
                                         ? crossing(run, false, edge == 0 ? a_.left : right,
                                                    a_.top + l.top_margin, bottom - l.bottom_margin)
                                         : crossing(run, true, edge == 2 ? bottom : a_.top,
                                                    a_.left + l.side_margin, right - l.side_margin);
      if (!c || !edges_[edge].free_at(side ? c->y : c->x, side ? height : width)) continue;
      if (edge == 0) {
        append_text(labels_, {a_.left - l.edge_gap, c->y + l.baseline_down}, "end", l.font, text);
      } else if (edge == 1) {
        append_text(labels_, {right + l.edge_gap, c->y + l.baseline_down}, "start", l.font, text);
      } else if (edge == 2) {
        append_text(labels_, {c->x, bottom + l.bottom_baseline}, "middle", l.font, text);
      } else {
        append_text(labels_, {c->x, a_.top - l.edge_gap}, "middle", l.font, text);
      }
      return true;
    }
    return false;
  }

 private:
  std::string& labels_;
  Area a_;
  std::array<EdgeLabels, 4> edges_;
};

// The circles of declination, labelled at the left edge or else the right,
// or where they leave the area at the bottom or the top.
void draw_declination_circles(std::string& svg, EdgeLabeller& edges, std::string& labels,
                              LabelRoom& room, const Frame& frame, double dec_step) {
  for (double d = -90.0 + dec_step; d < 90.0 - 1e-9; d += dec_step) {
    std::vector<SkyPlace> curve;
    const double sample = sample_degrees(frame);
    for (double r = 0.0; r <= 360.0 + 1e-9; r += sample) {
      curve.push_back({r * kRadiansPerDegree, d * kRadiansPerDegree});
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
  for (double m = 0.0; m < kMinutesPerCircle - 1e-9; m += ra_step) {
    std::vector<SkyPlace> curve;
    const double sample = sample_degrees(frame);
    for (double dd = -90.0; dd <= 90.0 + 1e-9; dd += sample) {
      curve.push_back({m / kMinutesPerCircle * 2.0 * kPi, dd * kRadiansPerDegree});
    }
    bool labelled = false;
    for (const auto& run : visible_runs(frame, curve)) {
      append_polyline(svg, run, "");
      labelled = labelled || edges.label(run, ra_label(m, ra_step), {2, 3, 0, 1});
    }
  }
}

void draw_grid(std::string& svg, std::string& labels, LabelRoom& room, const Frame& frame) {
  const Field field = field_of(frame);
  const double dec_step = grid_step(field.height_degrees, 6.0, {1, 2, 5, 10, 15, 20, 30});
  const double ra_step =
      grid_step(field.ra_span_minutes, 8.0, {5, 10, 15, 20, 30, 60, 120, 180, 240, 360});
  svg += "<g id=\"grid\" fill=\"none\" stroke=\"" + std::string(kGridColour) +
         "\" stroke-width=\"0.7\">\n";
  EdgeLabeller edges(labels, frame.area);
  draw_declination_circles(svg, edges, labels, room, frame, dec_step);
  draw_hour_circles(svg, edges, frame, ra_step);
  svg += "</g>\n";
}

struct Label {
  std::size_t row = 0;
  Box box;
  Pixel anchor;  // the middle of the text's baseline
  std::string text;
  int side = 0;  // 0: left of the motion, 1: right of it
};

// The unit direction of motion at row i (from its neighbours), or nothing
// for a path that does not move there.
std::optional<Pixel> direction_at(const std::vector<Pixel>& path, std::size_t i) {
  const Pixel& p = path[i == 0 ? 0 : i - 1];
  const Pixel& q = path[i + 1 < path.size() ? i + 1 : i];
  const double length = std::hypot(q.x - p.x, q.y - p.y);
  if (length < 1e-6) return std::nullopt;
  return Pixel{(q.x - p.x) / length, (q.y - p.y) / length};
}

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

// The title and subtitle may reach this far into the right margin; bold
// letters are about this much wider.
constexpr double kTitleOverhang = 40.0;
constexpr double kBoldWidening = 1.1;
// The widest a line of text over or under the chart may be.
constexpr double kTextWidth = kDocumentWidth - 2.0 * kSkyArea.left + kTitleOverhang;

// The font size, at most `font`, at which the text fits the width.
double fitted_font(std::string_view text, double font, double width, double widening) {
  const double w = text_width(text, font) * widening;
  return w <= width ? font : std::floor(font * width / w * 10.0) / 10.0;
}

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

// The year of a Julian Date, to a tenth.
std::string year_text(double jd) {
  char text[32];
  std::snprintf(text, sizeof text, "%.1f", 2000.0 + (jd - kJdJ2000) / kDaysPerJulianYear);
  return text;
}

std::string magnitude_text(double m) {
  char text[32];
  std::snprintf(text, sizeof text, "%.1f", m);
  return text;
}

// The stars of every panel of a chart, for the note under it.
struct StarCount {
  double least_limit = 0.0;  // the panels' limits
  double most_limit = 0.0;
  std::size_t drawn = 0;
  std::size_t thinned = 0;
};

void count_stars(StarCount& count, const StarLayer& layer, bool first) {
  count.least_limit = first ? layer.limit : std::min(count.least_limit, layer.limit);
  count.most_limit = first ? layer.limit : std::max(count.most_limit, layer.limit);
  count.drawn += layer.discs.size();
  count.thinned += layer.thinned;
}

// Where the stars came from, how they were brought to the chart, and how
// far they go (in panels of a wide field, some panels to a brighter limit).
std::string star_note(const Table& table, const StarData& stars, const StarCount& count) {
  if (!stars.note.empty()) return stars.note;
  const SkyFrame frame = sky_frame(table);
  double faintest = 0.0;
  for (const Star& s : stars.stars) faintest = std::max(faintest, s.magnitude);
  const std::string least = magnitude_text(std::min(count.least_limit, faintest));
  const std::string most = magnitude_text(std::min(count.most_limit, faintest));
  std::string note = "Stars to magnitude " + (least == most ? least : least + " to " + most);
  if (count.least_limit < stars.limit) {
    note += " (wide field)";
  }
  note += ": " + stars.star_source +
          (stars.proper_motions ? " (J2000.0 to " + year_text(frame.epoch_jd)
                                : std::string(" (J2000.0")) +
          (frame.to_1950 ? ", precessed to 1950.0); " : "); ") + std::to_string(count.drawn) +
          " drawn";
  if (count.thinned > 0) {
    note += ", " + std::to_string(count.thinned) + " left out where crowded";
  }
  return note + ".";
}

// The two lines under the chart: the stars, and what the other lines are.
std::array<std::string, 2> sky_notes(const Table& table, const StarData& stars,
                                     const StarCount& count) {
  std::array<std::string, 2> notes;
  notes[0] = star_note(table, stars, count);
  std::string lines;
  if (!stars.boundaries.empty()) lines += "dotted: constellation boundaries";
  if (!stars.figures.empty()) lines += std::string(lines.empty() ? "" : "; ") + "lilac: figures";
  if (!stars.milky_way.empty()) {
    lines += std::string(lines.empty() ? "" : "; ") + "pale blue: the Milky Way's outline";
  } else if (!stars.milky_way_missing.empty()) {
    lines += std::string(lines.empty() ? "" : "; ") + "no Milky Way (" + stars.milky_way_missing +
             " is missing)";
  }
  if (!lines.empty()) lines[0] = static_cast<char>(lines[0] - 'a' + 'A');
  notes[1] = lines.empty() ? lines : lines + ".";
  return notes;
}

std::string step_text(const Table& table) {
  const std::size_t n = table.rows.size();
  if (n < 2) return "one date";
  const double step = (table.rows.back().jd - table.rows.front().jd) / static_cast<double>(n - 1);
  // Under a day the step is given in hours (the dates carry 0.01 day).
  const bool in_hours = step < 0.995;
  char value[32];
  // A step under 0.01 day: the printed dates repeat, and their span gives
  // the step to about one figure (none at all when they are all the same).
  if (step == 0.0) return "steps under 0.01 day, " + std::to_string(n) + " dates";
  // Under an hour the step is given in minutes.
  const bool in_minutes = in_hours && step * 24.0 < 0.95;
  const double shown = in_minutes ? step * 1440.0 : in_hours ? step * 24.0 : step;
  std::snprintf(value, sizeof value, in_hours ? "%.1f" : "%.2f", shown);
  std::string s = value;
  while (s.back() == '0') s.pop_back();
  if (s.back() == '.') s.pop_back();
  const std::string unit = in_minutes ? " min" : in_hours ? " h" : s == "1" ? " day" : " days";
  return "every " + s + unit + ", " + std::to_string(n) + " dates";
}

}  // namespace

SkyFrame sky_frame(const Table& table) {
  return {(table.rows.front().jd + table.rows.back().jd) / 2.0,
          table.equinox == table::Equinox::b1950};
}

std::string site_text(const astro::Site& site) {
  const auto degrees = [](double value, const char* positive, const char* negative) {
    char text[48];
    std::snprintf(text, sizeof text, "%.6g\u00b0 %s", std::fabs(value),
                  value < 0.0 ? negative : positive);
    return std::string(text);
  };
  const double east = site.longitude_deg > 180.0 ? site.longitude_deg - 360.0 : site.longitude_deg;
  char height[32];
  std::snprintf(height, sizeof height, "%.6g m", site.height_m);
  return degrees(site.latitude_deg, "N", "S") + ", " + degrees(east, "E", "W") + ", " + height;
}

double star_limit(const Table& table, std::optional<double> asked) {
  if (asked) return *asked;
  std::optional<double> faintest;
  for (const TableRow& r : table.rows) {
    if (r.full && r.magnitude && (!faintest || *r.magnitude > *faintest)) faintest = r.magnitude;
  }
  if (!faintest) return kCatalogueLimit;
  return std::clamp(*faintest + 1.0, kLeastDefaultLimit, kCatalogueLimit);
}

std::vector<std::pair<std::size_t, std::size_t>> path_stretches(const std::vector<SkyPlace>& path) {
  std::vector<std::pair<std::size_t, std::size_t>> out;
  for (double reach = kPanelReachDegrees * kRadiansPerDegree;;
       reach = std::min(reach * 1.5, kGreatestPanelReachDegrees * kRadiansPerDegree)) {
    out.clear();
    std::size_t first = 0;
    for (std::size_t i = 1; i < path.size() && out.size() < kMostPanels; ++i) {
      if (separation(path[i], path[first]) > reach) {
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
        short_tail = separation(path[i], path[first]) < reach / 3.0;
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

namespace {

// The layout of a document of several panels, pixels.
constexpr double kPanelCaptionHeight = 30.0;  // over each panel of several
constexpr double kPanelGap = 75.0;            // from one panel's area to the next one's caption
constexpr double kPlotGap = kPlotArea.top - kSkyArea.top - kSkyArea.height;

// The rows of a stretch as a table of their own.
Table stretch_of(const Table& table, std::size_t first, std::size_t last) {
  Table t;
  t.name = table.name;
  t.time_scale = table.time_scale;
  t.equinox = table.equinox;
  t.rows.assign(table.rows.begin() + static_cast<std::ptrdiff_t>(first),
                table.rows.begin() + static_cast<std::ptrdiff_t>(last) + 1);
  return t;
}

// The ids of a panel after the first get its number in front ("p2-path"),
// and so do the references to them, so that every id of the document stays
// its own.  (Texts hold no quotes or "url(#" unescaped.)
void number_ids(std::string& svg, std::size_t index) {
  const std::string prefix = "p" + std::to_string(index + 1) + "-";
  for (const std::string_view mark : {std::string_view(" id=\""), std::string_view("url(#")}) {
    for (std::size_t at = svg.find(mark); at != std::string::npos; at = svg.find(mark, at + 1)) {
      svg.insert(at + mark.size(), prefix);
    }
  }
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
  svg += "<g fill=\"" + std::string(kLabelColour) + "\">\n" + labels + "</g>\n";
  for (const Label& l : dates) panel.labelled_rows.push_back(l.row);
  if (index > 0) number_ids(svg, index);
  document += svg;
  return panel;
}

std::string span_text(const Table& table) {
  const TableRow& first = table.rows.front();
  const TableRow& last = table.rows.back();
  return table.rows.size() > 1 ? date_label(first, true) + " to " + date_label(last, true)
                               : date_label(first, true);
}

// The start of the document, its height given: the white page, the title
// (the name line) and the subtitle (span, step, frame).
void begin_document(std::string& svg, const Table& table, const ChartOptions& options,
                    double height) {
  svg += "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
  svg += "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + number(kDocumentWidth) +
         "\" height=\"" + number(height) + "\" viewBox=\"0 0 " + number(kDocumentWidth) + " " +
         number(height) + "\" font-family=\"DejaVu Sans, Helvetica, Arial, sans-serif\">\n";
  svg += "<rect width=\"100%\" height=\"100%\" fill=\"#ffffff\"/>\n";
  const std::string name = table.name.empty() ? "(no name)" : printable(table.name);
  // The title and the subtitle shrink to the width of the chart where they are longer.
  const double title_width = kTextWidth;
  // The site of a topocentric table stands right of the name, which then
  // shrinks to the room left of it.
  const std::string site =
      options.site ? "topocentric: seen from " + site_text(*options.site) : std::string();
  constexpr double kSiteFont = 13.0;
  constexpr double kSiteGap = 24.0;
  const double name_width =
      site.empty() ? title_width : title_width - text_width(site, kSiteFont) - kSiteGap;
  append_text(svg, {kSkyArea.left, 38.0}, "start",
              fitted_font(name, 22.0, name_width, kBoldWidening), name, "font-weight=\"bold\"");
  if (!site.empty()) {
    append_text(svg, {kSkyArea.left + kSkyArea.width, 38.0}, "end", kSiteFont, site);
  }
  const bool universal = table.time_scale == table::TimeScale::universal;
  const bool j2000 = table.equinox == table::Equinox::j2000;
  const std::string subtitle =
      span_text(table) + " (" + step_text(table) + (universal ? "; dates UT" : "; dates ET") +
      ") \u00b7 right ascension and declination, mean equator and equinox " +
      (j2000 ? "J2000.0" : "1950.0");
  append_text(svg, {kSkyArea.left, 64.0}, "start", fitted_font(subtitle, 13.0, title_width, 1.0),
              subtitle);
}

// Under the sky: the key of the star discs (as `layer` sizes them), the
// projection, and the notes on the stars of all panels and on the lines;
// the first line's baseline `down` under the area.
void draw_notes(std::string& svg, const Table& table, const StarData& stars, const StarLayer& layer,
                const StarCount& count, const Area& a, double down) {
  const double below = a.top + a.height + down;
  if (!layer.discs.empty()) {
    draw_magnitude_key(svg, {kSkyArea.left, below}, layer.discs.front().star->magnitude,
                       layer.limit);
  }
  append_text(svg, {kSkyArea.left + kSkyArea.width, below}, "end", 11.0,
              "stereographic projection, north up, east left", "fill=\"#555555\"");
  const std::array<std::string, 2> notes = sky_notes(table, stars, count);
  // A long file name or a wide chart's counts make the first line shrink.
  for (std::size_t i = 0; i < notes.size(); ++i) {
    append_text(svg, {kSkyArea.left, below + 16.0 + 15.0 * static_cast<double>(i)}, "start",
                fitted_font(notes[i], 11.0, kTextWidth, 1.0), notes[i], "fill=\"#555555\"");
  }
}

void keep_first_panel(Chart& chart) {
  const Panel& p0 = chart.panels.front();
  chart.frame = p0.frame;
  chart.path = p0.path;
  chart.label_every = p0.label_every;
  chart.tick_every = p0.tick_every;
  chart.labelled_rows = p0.labelled_rows;
}

// The scale bars a finder view may have: the longest not over a quarter of
// the field.
ScaleBar scale_bar(const Frame& frame, double field_degrees) {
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
  const bool near_pole = at.dec + step > kPi / 2.0;
  const SkyPlace north{at.ra, near_pole ? at.dec - step : at.dec + step};
  chart.north = direction_of_step(frame, at, north);
  if (near_pole) chart.north = {-chart.north.x, -chart.north.y};
  chart.east = direction_of_step(frame, at, {at.ra + step / std::cos(at.dec), at.dec});
  const Area& a = frame.area;
  const Pixel o{a.left + a.width - 50.0, a.top + 50.0};
  constexpr double kArrow = 30.0;
  out += "</g>\n<g id=\"compass\" stroke=\"#000000\" fill=\"#000000\" stroke-width=\"1.5\">\n";
  for (const auto& [d, text] : {std::pair{chart.north, "N"}, std::pair{chart.east, "E"}}) {
    const Pixel tip{o.x + kArrow * d.x, o.y + kArrow * d.y};
    append_line(out, o, tip, "");
    arrowhead(out, tip, d);
    append_text(out, {tip.x + 9.0 * d.x, tip.y + 9.0 * d.y + 4.0}, "middle", 12.0, text,
                "stroke=\"none\"");
  }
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
  const auto in_view = [&](std::size_t i) {
    return separation(places[i], frame.centre) < kPi / 2.0 &&
           inside(frame.area, to_pixel(frame, places[i]));
  };
  std::size_t first = row;
  std::size_t last = row;
  while (first > 0 && in_view(first - 1)) --first;
  while (last + 1 < places.size() && in_view(last + 1)) ++last;
  // One row beyond each end, so that the path runs out of the view.
  return {first > 0 ? first - 1 : first, last + 1 < places.size() ? last + 1 : last};
}

// RA "5h 55.9m", Dec "+24° 10′" of a row.
std::string place_text(const TableRow& row) {
  const int ra_tenths = static_cast<int>(std::lround(row.ra_hours * 600.0)) % 14400;
  const int dec_minutes = static_cast<int>(std::lround(std::fabs(row.dec_degrees) * 60.0));
  char text[96];
  std::snprintf(text, sizeof text, "RA %dh %02d.%dm, Dec %s%d\u00b0 %02d\u2032", ra_tenths / 600,
                ra_tenths % 600 / 10, ra_tenths % 10, row.dec_degrees < 0.0 ? "\u2212" : "+",
                dec_minutes / 60, dec_minutes % 60);
  return text;
}

Chart draw_finder(const Table& table, const StarData& stars, const ChartOptions& options,
                  const std::vector<SkyPlace>& places) {
  Chart chart;
  const std::size_t row = *options.finder_row;
  const Area& a = kFinderArea;
  Frame frame;
  frame.area = a;
  frame.centre = places[row];
  frame.scale = a.width / (4.0 * std::tan(options.field_degrees * kRadiansPerDegree / 4.0));
  const Area plot{kPlotArea.left, a.top + a.height + kPlotGap + 18.0, kPlotArea.width,
                  kPlotArea.height};
  begin_document(chart.svg, table, options, plot.top + kDocumentHeight - kPlotArea.top);
  const auto [first, last] = rows_in_view(frame, places, row);
  const Table stretch = stretch_of(table, first, last);
  const std::vector<SkyPlace> part(places.begin() + static_cast<std::ptrdiff_t>(first),
                                   places.begin() + static_cast<std::ptrdiff_t>(last) + 1);
  std::string marks;
  std::vector<Box> reserved;
  draw_finder_marks(marks, chart, frame, places[row], reserved, options.field_degrees);
  label_object_date(marks, frame, part, table.rows[row], places[row], reserved);
  StarLayer layer;
  Panel panel = draw_panel(chart.svg, stretch, part, stars, options, frame, reserved, 0, layer);
  chart.svg += marks;
  panel.first_row = first;
  panel.last_row = last;
  for (std::size_t& r : panel.labelled_rows) r += first;
  chart.panels.push_back(std::move(panel));
  keep_first_panel(chart);

  const TableRow& at = table.rows[row];
  char field[32];
  std::snprintf(field, sizeof field, "%g", options.field_degrees);
  std::string caption = "The object on " + date_label(at, true) + ": " + place_text(at);
  if (at.full && at.magnitude) caption += ", V " + magnitude_text(*at.magnitude);
  caption += " \u00b7 field " + std::string(field) + "\u00b0 across, ringed at the centre";
  append_text(chart.svg, {kSkyArea.left, a.top + a.height + 36.0}, "start", 13.0, caption,
              "font-weight=\"bold\"");
  StarCount count;
  count_stars(count, layer, true);
  draw_notes(chart.svg, table, stars, layer, count, a, 56.0);
  draw_plot(chart.svg, table, plot);
  chart.svg += "</svg>\n";
  return chart;
}

}  // namespace

std::optional<std::size_t> row_at(const Table& table, double jd) {
  for (std::size_t i = 0; i < table.rows.size(); ++i) {
    if (std::fabs(table.rows[i].jd - jd) < 0.005) return i;
  }
  return std::nullopt;
}

Chart draw_chart(const Table& table, const StarData& stars, const ChartOptions& options) {
  std::vector<SkyPlace> places;
  for (const TableRow& row : table.rows) {
    places.push_back(place_from_hours_degrees(row.ra_hours, row.dec_degrees));
  }
  if (options.finder_row && *options.finder_row < table.rows.size()) {
    return draw_finder(table, stars, options, places);
  }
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
    const Area a{kSkyArea.left, kSkyArea.top + caption + k * pitch, kSkyArea.width,
                 kSkyArea.height};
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
    const std::vector<SkyPlace> part(places.begin() + static_cast<std::ptrdiff_t>(first),
                                     places.begin() + static_cast<std::ptrdiff_t>(last) + 1);
    Panel panel = draw_panel(svg, stretch, part, stars, options, fit_frame(part, a), {}, k, layer);
    count_stars(count, layer, k == 0);
    panel.first_row = first;
    panel.last_row = last;
    for (std::size_t& row : panel.labelled_rows) row += first;
    chart.panels.push_back(std::move(panel));
  }
  keep_first_panel(chart);
  draw_notes(svg, table, stars, layer, count, chart.panels.back().frame.area, 38.0);
  draw_plot(svg, table, plot);
  svg += "</svg>\n";
  return chart;
}

}  // namespace mpeph::chart
