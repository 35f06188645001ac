#include "chart/chart.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <initializer_list>
#include <numbers>
#include <optional>
#include <string_view>

#include "chart/plot.h"
#include "chart/svg_text.h"

namespace mpeph::chart {
namespace {

constexpr double kPi = std::numbers::pi;
constexpr double kMinutesPerCircle = kHoursPerCircle * 60.0;

constexpr const char* kGridColour = "#9db4cc";
constexpr const char* kFigureColour = "#c9b8d8";
constexpr const char* kLabelColour = "#333333";

// Grid lines are sampled at this spacing; points farther than the border
// outside the sky area are not drawn (the rest is clipped).
constexpr double kSampleDegrees = 0.25;
constexpr double kDrawBorder = 60.0;
// Places farther than this from the centre of the projection have far-off
// images, and a chart wide enough to show them would be no chart: they are
// not drawn (a path of a year or two reaches some 110 degrees out).
constexpr double kFarthestDrawn = 165.0 * kRadiansPerDegree;

// Stars: disc radius from the magnitude, faintest drawn magnitude.
constexpr double kFaintestMagnitude = 6.5;
constexpr double kLeastStarRadius = 0.6;
constexpr double kRadiusPerMagnitude = 0.72;
constexpr double kNamedStarMagnitude = 1.6;  // brighter stars get their name

// Date labels.
constexpr double kLabelFont = 11.0;
constexpr double kLabelHeight = kLabelFont + 1.0;
constexpr double kLabelGap = 7.0;  // from the path point to the label's box
constexpr double kTickHalfLength = 4.5;
constexpr double kLeastLabelSpacing = 45.0;
constexpr double kLeastTickSpacing = 5.0;  // mean distance of the ticks along the path

struct Box {
  double left = 0.0;
  double top = 0.0;
  double right = 0.0;
  double bottom = 0.0;
};

bool overlap(const Box& a, const Box& b) {
  return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

// The width of a text, estimated for a sans-serif face.
double text_width(std::string_view text, double font) { return 0.6 * font * text.size(); }

// The length of a polyline.
double path_length(const std::vector<Pixel>& path) {
  double length = 0.0;
  for (std::size_t i = 1; i < path.size(); ++i) {
    length += std::hypot(path[i].x - path[i - 1].x, path[i].y - path[i - 1].y);
  }
  return length;
}

// Polylines of a curve sampled as places: the runs of consecutive points
// that fall near the sky area.
std::vector<std::vector<Pixel>> visible_runs(const Frame& frame,
                                             const std::vector<SkyPlace>& curve) {
  std::vector<std::vector<Pixel>> runs;
  std::vector<Pixel> run;
  for (const SkyPlace& p : curve) {
    const bool near_side = separation(p, frame.centre) < kFarthestDrawn;
    const Pixel q = to_pixel(frame, p);
    if (near_side && inside(frame.area, q, kDrawBorder)) {
      run.push_back(q);
      continue;
    }
    if (run.size() > 1) runs.push_back(run);
    run.clear();
  }
  if (run.size() > 1) runs.push_back(run);
  return runs;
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

void draw_grid(std::string& svg, std::string& labels, const Frame& frame) {
  const Field field = field_of(frame);
  const double dec_step = grid_step(field.height_degrees, 6.0, {1, 2, 5, 10, 15, 20, 30});
  const double ra_step =
      grid_step(field.ra_span_minutes, 8.0, {5, 10, 15, 20, 30, 60, 120, 180, 240, 360});
  const Area& a = frame.area;
  const double bottom = a.top + a.height;
  const double right = a.left + a.width;

  svg += "<g id=\"grid\" fill=\"none\" stroke=\"" + std::string(kGridColour) +
         "\" stroke-width=\"0.7\">\n";
  std::vector<double> used;  // positions of the labels along an edge
  const auto free_at = [&used](double position, double room) {
    for (const double u : used) {
      if (std::fabs(u - position) < room) return false;
    }
    used.push_back(position);
    return true;
  };

  // Circles of declination.
  for (double d = -90.0 + dec_step; d < 90.0 - 1e-9; d += dec_step) {
    std::vector<SkyPlace> curve;
    for (double r = 0.0; r <= 360.0 + 1e-9; r += kSampleDegrees) {
      curve.push_back({r * kRadiansPerDegree, d * kRadiansPerDegree});
    }
    const auto runs = visible_runs(frame, curve);
    bool labelled = false;
    for (const auto& run : runs) {
      append_polyline(svg, run, "");
      if (labelled) continue;
      if (const auto c = crossing(run, false, a.left, a.top + 8.0, bottom - 4.0)) {
        append_text(labels, {a.left - 5.0, c->y + 4.0}, "end", 11.0, dec_label(d));
        labelled = true;
      } else if (const auto c2 = crossing(run, false, right, a.top + 8.0, bottom - 4.0)) {
        append_text(labels, {right + 5.0, c2->y + 4.0}, "start", 11.0, dec_label(d));
        labelled = true;
      }
    }
    // A circle wholly inside the area (round a pole) is labelled where it
    // is lowest on the chart.
    const bool wholly_inside =
        runs.size() == 1 && std::all_of(runs.front().begin(), runs.front().end(),
                                        [&a](const Pixel& p) { return inside(a, p); });
    if (!labelled && wholly_inside) {
      Pixel low = runs.front().front();
      for (const auto& run : runs) {
        for (const Pixel& p : run) {
          if (p.y > low.y && inside(a, p, -12.0)) low = p;
        }
      }
      if (inside(a, low, -12.0))
        append_text(labels, {low.x + 3.0, low.y - 3.0}, "start", 10.0, dec_label(d));
    }
  }
  // Hour circles.
  used.clear();
  for (double m = 0.0; m < kMinutesPerCircle - 1e-9; m += ra_step) {
    std::vector<SkyPlace> curve;
    for (double dd = -90.0; dd <= 90.0 + 1e-9; dd += kSampleDegrees) {
      curve.push_back({m / kMinutesPerCircle * 2.0 * kPi, dd * kRadiansPerDegree});
    }
    bool labelled = false;
    for (const auto& run : visible_runs(frame, curve)) {
      append_polyline(svg, run, "");
      if (labelled) continue;
      const std::string label = ra_label(m, ra_step);
      const double room = text_width(label, 11.0) + 8.0;
      if (const auto c = crossing(run, true, bottom, a.left + 10.0, right - 10.0);
          c && free_at(c->x, room)) {
        append_text(labels, {c->x, bottom + 15.0}, "middle", 11.0, label);
        labelled = true;
      } else if (const auto c2 = crossing(run, true, a.top, a.left + 10.0, right - 10.0);
                 c2 && free_at(c2->x + 10000.0, room)) {
        append_text(labels, {c2->x, a.top - 5.0}, "middle", 11.0, label);
        labelled = true;
      }
    }
  }
  svg += "</g>\n";
}

void draw_figures(std::string& svg, const Frame& frame, const std::vector<Segment>& figures) {
  if (figures.empty()) return;
  svg += "<g id=\"figures\" fill=\"none\" stroke=\"" + std::string(kFigureColour) +
         "\" stroke-width=\"1\">\n";
  for (const Segment& s : figures) {
    if (separation(s.from, frame.centre) > kFarthestDrawn ||
        separation(s.to, frame.centre) > kFarthestDrawn) {
      continue;
    }
    // Along the great circle, a point every degree or so.
    const double angle = separation(s.from, s.to);
    const int pieces = std::max(1, static_cast<int>(std::ceil(angle / kRadiansPerDegree)));
    const astro::Vector3 u = unit_vector(s.from);
    const astro::Vector3 w = unit_vector(s.to);
    std::vector<SkyPlace> curve;
    for (int i = 0; i <= pieces; ++i) {
      const double t = static_cast<double>(i) / pieces;
      curve.push_back(
          place_of({u.x + t * (w.x - u.x), u.y + t * (w.y - u.y), u.z + t * (w.z - u.z)}));
    }
    for (const auto& run : visible_runs(frame, curve)) append_polyline(svg, run, "");
  }
  svg += "</g>\n";
}

double star_radius(double magnitude) {
  return kLeastStarRadius + kRadiusPerMagnitude * std::max(0.0, kFaintestMagnitude - magnitude);
}

// "87Alp Tau" as the catalogue writes it becomes "α Tau".
std::string star_label(std::string_view name) {
  static constexpr std::array<std::pair<std::string_view, std::string_view>, 24> kGreek{{
      {"Alp", "\u03b1"}, {"Bet", "\u03b2"}, {"Gam", "\u03b3"}, {"Del", "\u03b4"}, {"Eps", "\u03b5"},
      {"Zet", "\u03b6"}, {"Eta", "\u03b7"}, {"The", "\u03b8"}, {"Iot", "\u03b9"}, {"Kap", "\u03ba"},
      {"Lam", "\u03bb"}, {"Mu", "\u03bc"},  {"Nu", "\u03bd"},  {"Xi", "\u03be"},  {"Omi", "\u03bf"},
      {"Pi", "\u03c0"},  {"Rho", "\u03c1"}, {"Sig", "\u03c3"}, {"Tau", "\u03c4"}, {"Ups", "\u03c5"},
      {"Phi", "\u03c6"}, {"Chi", "\u03c7"}, {"Psi", "\u03c8"}, {"Ome", "\u03c9"},
  }};
  if (name.size() != 10) return {};
  std::string_view bayer = name.substr(3, 3);
  while (!bayer.empty() && bayer.back() == ' ') bayer.remove_suffix(1);
  std::string_view flamsteed = name.substr(0, 3);
  while (!flamsteed.empty() && flamsteed.front() == ' ') flamsteed.remove_prefix(1);
  const std::string constellation(name.substr(7, 3));
  for (const auto& [abbreviation, letter] : kGreek) {
    if (abbreviation == bayer) return std::string(letter) + " " + constellation;
  }
  if (!flamsteed.empty()) return std::string(flamsteed) + " " + constellation;
  return {};
}

void draw_stars(std::string& svg, std::string& labels, std::vector<Box>& occupied,
                const Frame& frame, const std::vector<Star>& stars) {
  std::vector<const Star*> shown;
  for (const Star& s : stars) {
    if (s.magnitude > kFaintestMagnitude + 0.5) continue;
    if (separation(s.place, frame.centre) > kFarthestDrawn) continue;
    if (!inside(frame.area, to_pixel(frame, s.place), star_radius(s.magnitude))) continue;
    shown.push_back(&s);
  }
  // Faint stars first, so that a bright one is drawn over its neighbours.
  std::stable_sort(shown.begin(), shown.end(),
                   [](const Star* a, const Star* b) { return a->magnitude > b->magnitude; });
  svg += "<g id=\"stars\" fill=\"" + std::string(kStarColour) +
         "\" stroke=\"#ffffff\" stroke-width=\"0.6\">\n";
  for (const Star* s : shown) {
    const Pixel p = to_pixel(frame, s->place);
    const double r = star_radius(s->magnitude);
    svg +=
        "<circle cx=\"" + number(p.x) + "\" cy=\"" + number(p.y) + "\" r=\"" + number(r) + "\"/>\n";
    if (s->magnitude > kNamedStarMagnitude) continue;
    const std::string label = star_label(s->name);
    if (label.empty()) continue;
    // Right of the star, or left of it near the right edge; inside the area.
    const double w = text_width(label, 10.0);
    const Area& a = frame.area;
    const bool left_side = p.x + r + 3.0 + w > a.left + a.width - 2.0;
    const double y = std::clamp(p.y + 4.0, a.top + 12.0, a.top + a.height - 3.0);
    const Pixel at{std::max(left_side ? p.x - r - 3.0 - w : p.x + r + 3.0, a.left + 2.0), y};
    occupied.push_back({at.x, at.y - 10.0, at.x + w, at.y + 2.0});
    append_text(labels, at, "start", 10.0, label, "fill=\"#555555\" font-style=\"italic\"");
  }
  svg += "</g>\n";
}

struct Label {
  std::size_t row = 0;
  Box box;
  Pixel anchor;  // the middle of the text's baseline
  std::string text;
  int side = 0;  // 0: left of the motion, 1: right of it
};

// Whether the path passes through the box: its segments sampled every few pixels.
bool box_meets_path(const Box& b, const std::vector<Pixel>& path) {
  for (std::size_t i = 0; i < path.size(); ++i) {
    const Pixel& p = path[i];
    const Pixel& q = i + 1 < path.size() ? path[i + 1] : path[i];
    if (std::max(p.x, q.x) < b.left || std::min(p.x, q.x) > b.right || std::max(p.y, q.y) < b.top ||
        std::min(p.y, q.y) > b.bottom) {
      continue;
    }
    const double length = std::hypot(q.x - p.x, q.y - p.y);
    const int steps = std::max(1, static_cast<int>(length / 2.0));
    for (int k = 0; k <= steps; ++k) {
      const double t = static_cast<double>(k) / steps;
      const Pixel s{p.x + t * (q.x - p.x), p.y + t * (q.y - p.y)};
      if (s.x >= b.left && s.x <= b.right && s.y >= b.top && s.y <= b.bottom) return true;
    }
  }
  return false;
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

// Places the label of row i beside the path, on whichever side is free.
std::optional<Label> place_label(const Table& table, const std::vector<Pixel>& path, std::size_t i,
                                 const Area& area, const std::vector<Box>& occupied,
                                 const std::vector<Label>& placed) {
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
    const Box b{c.x - w / 2.0, c.y - h / 2.0, c.x + w / 2.0, c.y + h / 2.0};
    if (b.left < area.left + 2.0 || b.right > area.left + area.width - 2.0 ||
        b.top < area.top + 2.0 || b.bottom > area.top + area.height - 2.0) {
      continue;
    }
    bool free = !box_meets_path(b, path);
    for (const Box& o : occupied) free = free && !overlap(b, o);
    for (const Label& o : placed) free = free && !overlap(b, o.box);
    if (!free) continue;
    label.box = b;
    label.anchor = {c.x, c.y + h / 2.0 - 3.0};
    label.side = static_cast<int>(k == 1 ? !flip : flip);
    return label;
  }
  return std::nullopt;
}

// Labels of every n-th row (and of the last row where it fits); with
// all_or_nothing, nothing when one of the n-th rows finds no room.
std::optional<std::vector<Label>> labels_every(const Table& table, const std::vector<Pixel>& path,
                                               std::size_t n, const Area& area,
                                               const std::vector<Box>& occupied,
                                               bool all_or_nothing) {
  std::vector<Label> placed;
  for (std::size_t i = 0; i < path.size(); i += n) {
    if (auto label = place_label(table, path, i, area, occupied, placed)) {
      placed.push_back(*label);
    } else if (all_or_nothing) {
      return std::nullopt;
    }
  }
  const std::size_t last = path.size() - 1;
  if (last % n != 0) {
    if (auto label = place_label(table, path, last, area, occupied, placed)) {
      placed.push_back(*label);
    }
  }
  return placed;
}

std::vector<Label> date_labels(const Table& table, const std::vector<Pixel>& path,
                               const ChartOptions& options, const Area& area,
                               const std::vector<Box>& occupied, std::size_t tick_every,
                               int& every) {
  if (options.label_every > 0) {
    every = options.label_every;
    return *labels_every(table, path, static_cast<std::size_t>(every), area, occupied, false);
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
        return *labels_every(table, path, n, area, occupied, false);
      }
      const double spacing = length / static_cast<double>((path.size() - 1) / n);
      if (spacing < kLeastLabelSpacing) continue;
      if (auto labels = labels_every(table, path, n, area, occupied, true)) {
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

void draw_path(std::string& svg, const Chart& chart, const std::vector<Label>& labels) {
  const std::vector<Pixel>& path = chart.path;
  svg += "<g id=\"motion\" fill=\"" + std::string(kPathColour) + "\" stroke=\"" +
         std::string(kPathColour) + "\">\n";
  if (path.size() > 1) {
    append_polyline(svg, path,
                    "id=\"path\" fill=\"none\" stroke-width=\"2\" stroke-linejoin=\"round\"");
  } else {
    svg += "<circle id=\"path\" cx=\"" + number(path[0].x) + "\" cy=\"" + number(path[0].y) +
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

std::string step_text(const Table& table) {
  const std::size_t n = table.rows.size();
  if (n < 2) return "one date";
  const double step = (table.rows.back().jd - table.rows.front().jd) / static_cast<double>(n - 1);
  char value[32];
  std::snprintf(value, sizeof value, "%.2f", step);
  std::string s = value;
  while (s.back() == '0') s.pop_back();
  if (s.back() == '.') s.pop_back();
  return "every " + s + (s == "1" ? " day" : " days") + ", " + std::to_string(n) + " dates";
}

}  // namespace

Chart draw_chart(const Table& table, const StarData& stars, const ChartOptions& options) {
  Chart chart;
  std::vector<SkyPlace> places;
  for (const TableRow& row : table.rows) {
    places.push_back(place_from_hours_degrees(row.ra_hours, row.dec_degrees));
  }
  chart.frame = fit_frame(places, kSkyArea);
  for (const SkyPlace& p : places) chart.path.push_back(to_pixel(chart.frame, p));
  chart.tick_every = tick_spacing(chart.path);
  const Area& a = chart.frame.area;

  std::string& svg = chart.svg;
  svg += "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
  svg += "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + number(kDocumentWidth) +
         "\" height=\"" + number(kDocumentHeight) + "\" viewBox=\"0 0 " + number(kDocumentWidth) +
         " " + number(kDocumentHeight) +
         "\" font-family=\"DejaVu Sans, Helvetica, Arial, sans-serif\">\n";
  svg += "<rect width=\"100%\" height=\"100%\" fill=\"#ffffff\"/>\n";

  const TableRow& first = table.rows.front();
  const TableRow& last = table.rows.back();
  const std::string name = table.name.empty() ? "(no name)" : printable(table.name);
  append_text(svg, {kSkyArea.left, 38.0}, "start", 22.0, name, "font-weight=\"bold\"");
  const std::string span = table.rows.size() > 1
                               ? date_label(first, true) + " to " + date_label(last, true)
                               : date_label(first, true);
  append_text(
      svg, {kSkyArea.left, 64.0}, "start", 13.0,
      span + " (" + step_text(table) +
          "; dates ET) \u00b7 right ascension and declination, mean equator and equinox 1950.0");

  svg += "<defs><clipPath id=\"sky-clip\"><rect x=\"" + number(a.left) + "\" y=\"" + number(a.top) +
         "\" width=\"" + number(a.width) + "\" height=\"" + number(a.height) +
         "\"/></clipPath></defs>\n";
  std::string labels;  // grid and star labels, drawn over everything in the sky
  std::vector<Box> occupied;
  svg += "<g clip-path=\"url(#sky-clip)\">\n";
  draw_grid(svg, labels, chart.frame);
  draw_figures(svg, chart.frame, stars.figures);
  std::string star_labels;
  draw_stars(svg, star_labels, occupied, chart.frame, stars.stars);
  const std::vector<Label> dates =
      date_labels(table, chart.path, options, a, occupied, chart.tick_every, chart.label_every);
  for (const Label& l : dates) chart.labelled_rows.push_back(l.row);
  svg += star_labels;  // under the path, which stays whole over them
  draw_path(svg, chart, dates);
  svg += "</g>\n";
  svg += "<rect x=\"" + number(a.left) + "\" y=\"" + number(a.top) + "\" width=\"" +
         number(a.width) + "\" height=\"" + number(a.height) +
         "\" fill=\"none\" stroke=\"#000000\" stroke-width=\"1\"/>\n";
  svg += "<g fill=\"" + std::string(kLabelColour) + "\">\n" + labels + "</g>\n";
  append_text(svg, {a.left, a.top + a.height + 34.0}, "start", 11.0, stars.note,
              "fill=\"#555555\"");
  append_text(svg, {a.left + a.width, a.top + a.height + 34.0}, "end", 11.0,
              "stereographic projection, north up, east left", "fill=\"#555555\"");

  draw_plot(svg, table, kPlotArea);
  svg += "</svg>\n";
  return chart;
}

}  // namespace mpeph::chart
