#include "chart/plot.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numbers>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "chart/labels.h"
#include "chart/svg_text.h"
#include "time/calendar.h"

namespace mpeph::chart {
namespace {

constexpr const char* kMagnitudeColour = "#1f4e9c";
constexpr const char* kElongationColour = "#d9822b";
constexpr const char* kPerihelionColour = "#b03a2e";
constexpr const char* kClosestColour = "#2e7d32";
constexpr const char* kAxisColour = "#333333";
// The width of a character of the labels, as a part of the font size (an
// upper bound for digits and the month names).
constexpr double kTextWidthPerCharacter = 0.65;
constexpr double kFont = 11.0;
constexpr double kMaxElongation = 180.0;
constexpr double kLeastMagnitudeRange = 1.0;
constexpr double kElongationLabelStep = 45.0;
constexpr const char* kElongationDash = "stroke-dasharray=\"5,3\"";

std::string stroke(const char* colour) { return std::string("stroke=\"") + colour + "\""; }
std::string fill(const char* colour) { return std::string("fill=\"") + colour + "\""; }

std::string one_decimal(double x) {
  char text[32];
  std::snprintf(text, sizeof text, "%.1f", x);
  return text;
}

std::string three_decimals(double x) {
  char text[32];
  std::snprintf(text, sizeof text, "%.3f", x);
  return text;
}

// The dates of the ticks of the time axis: the first of each month (every
// k-th month when there are many) for a span of six weeks or more, else
// every few rows.
struct Tick {
  double jd = 0.0;
  std::string text;
};

std::vector<Tick> date_ticks(const Table& table) {
  const double jd0 = table.rows.front().jd;
  const double jd1 = table.rows.back().jd;
  std::vector<Tick> ticks;
  if (jd1 - jd0 >= 42.0) {
    const int months = static_cast<int>((jd1 - jd0) / 30.4) + 1;
    const int every = months <= 12   ? 1
                      : months <= 24 ? 2
                      : months <= 48 ? 3
                      : months <= 72 ? 6
                                     : 12;
    int year = table.rows.front().year;
    int month = table.rows.front().month;
    for (int k = 0; k < months + 2; ++k) {
      const double jd = time::calendar_to_jd(year, month, 1.0);
      if (jd >= jd0 && jd <= jd1 && (month - 1) % every == 0) {
        const bool with_year = ticks.empty() || month == 1;
        std::string text = date_label(year, month, 1.0, false);
        text = text.substr(0, 3);
        ticks.push_back({jd, with_year ? text + " " + std::to_string(year) : text});
      }
      if (++month > time::kMonthsPerYear) {
        month = 1;
        ++year;
      }
    }
    return ticks;
  }
  const std::size_t n = table.rows.size();
  const std::size_t every = std::max<std::size_t>(1, (n + 5) / 6);
  for (std::size_t i = 0; i < n; i += every) {
    // Rows less than 0.01 day apart print the same date: one tick for it.
    if (!ticks.empty() && table.rows[i].jd == ticks.back().jd) continue;
    ticks.push_back({table.rows[i].jd, date_label(table.rows[i], i == 0)});
  }
  return ticks;
}

// The measures of the plot, pixels: from the frame of the plot area to its
// ticks, scales, texts and marks.
struct PlotLayout {
  double tick_length = 4.0;          // of the ticks of the time axis and the scales
  double date_text_down = 16.0;      // the date texts' baseline under the axis
  double scale_text_gap = 6.0;       // between the frame and a scale's numbers
  double scale_text_down = 4.0;      // a scale number's baseline under its tick
  double v_title_left = 36.0;        // the title "V" left of the frame, at least
  double v_title_gap = 6.0;          // between the title "V" and the scale's widest number
  double caption_down = 38.0;        // the captions of the marks under the axis
  double caption_line = 16.0;        // a second line of them (a comet's) under the first
  double no_magnitude_down = 20.0;   // the note of a table without V, under the top
  double legend_up = 10.0;           // the legend's baseline over the frame
  double legend_line_up = 4.0;       // its sample lines over the baseline
  double legend_line_length = 24.0;  // their length
  double legend_text_gap = 6.0;      // from a sample line to its text
  double second_legend = 330.0;      // the second entry's line from the left edge
  double dot_room = 5.0;             // the dots are left out where the rows stand closer
  // Written into the attributes as they stand:
  std::string_view curve_width = "1.6";  // the curves and their sample lines
  std::string_view dot_radius = "2";     // the dot at each row
  std::string_view ring_radius = "5";    // round a marked point
  std::string_view ring_width = "1.5";
};
constexpr PlotLayout kPlotLayout{};

// Where the plot puts a date, a V and an elongation.
struct PlotScales {
  double left = 0.0;
  double top = 0.0;
  double right = 0.0;
  double bottom = 0.0;
  double width = 0.0;
  double height = 0.0;
  double jd0 = 0.0;  // the dates at the left and right edges
  double jd1 = 0.0;
  double v_least = 0.0;  // V at the top and bottom edges
  double v_most = 0.0;
  double v_step = 0.0;  // whole or half magnitudes
  bool any_v = false;   // whether any full row has its V
  double x_of(double jd) const { return left + (jd - jd0) / (jd1 - jd0) * width; }
  // Bright (small V) at the top.
  double y_of_v(double v) const { return top + (v - v_least) / (v_most - v_least) * height; }
  double y_of_e(double e) const { return bottom - e / kMaxElongation * height; }
};

PlotScales plot_scales(const Table& table, const Area& area) {
  PlotScales s{area.left,  area.top,   area.left + area.width, area.top + area.height,
               area.width, area.height};
  s.jd0 = table.rows.front().jd;
  s.jd1 = table.rows.back().jd;
  // A span of a few hours fills the width as a span of months does; only a
  // table of one date is given a day either side.
  if (s.jd1 - s.jd0 <= 0.0) {
    const double mid = (s.jd0 + s.jd1) / 2.0;
    s.jd0 = mid - 1.0;
    s.jd1 = mid + 1.0;
  }
  for (const TableRow& r : table.rows) {
    if (!r.full || !r.magnitude) continue;
    s.v_least = s.any_v ? std::min(s.v_least, *r.magnitude) : *r.magnitude;
    s.v_most = s.any_v ? std::max(s.v_most, *r.magnitude) : *r.magnitude;
    s.any_v = true;
  }
  if (s.v_most - s.v_least < kLeastMagnitudeRange) {
    const double mid = (s.v_least + s.v_most) / 2.0;
    s.v_least = mid - kLeastMagnitudeRange / 2.0;
    s.v_most = mid + kLeastMagnitudeRange / 2.0;
  }
  // Whole or half magnitudes at the ends of the scale.
  s.v_step = s.v_most - s.v_least > 4.0 ? 1.0 : 0.5;
  s.v_least = std::floor(s.v_least / s.v_step) * s.v_step;
  s.v_most = std::ceil(s.v_most / s.v_step) * s.v_step;
  return s;
}

void draw_time_axis(std::string& svg, const Table& table, const PlotScales& s) {
  const PlotLayout& l = kPlotLayout;
  double last_x = 0.0;
  std::size_t last_length = 0;
  for (const Tick& t : date_ticks(table)) {
    const double x = s.x_of(t.jd);
    // A label that would run into the one before it is left out (rows
    // closer than their labels, as under a step of 0.01 day).
    const double room =
        kTextWidthPerCharacter * kFont * static_cast<double>(last_length + t.text.size()) / 2.0;
    if (last_length > 0 && x - last_x < room) continue;
    last_x = x;
    last_length = t.text.size();
    append_line(svg, {x, s.top}, {x, s.bottom}, "stroke=\"#e0e0e0\"");
    append_line(svg, {x, s.bottom}, {x, s.bottom + l.tick_length}, stroke(kAxisColour));
    append_text(svg, {x, s.bottom + l.date_text_down}, "middle", kFont, t.text);
  }
}

// The V scale on the left, the elongation's on the right.
void draw_value_scales(std::string& svg, const PlotScales& s) {
  const PlotLayout& l = kPlotLayout;
  const double v_label_step = (s.v_most - s.v_least) / s.v_step > 8.0 ? 2.0 * s.v_step : s.v_step;
  double widest = 0.0;
  for (double v = s.v_least; v <= s.v_most + 1e-9; v += v_label_step) {
    const double y = s.y_of_v(v);
    append_line(svg, {s.left - l.tick_length, y}, {s.left, y}, stroke(kMagnitudeColour));
    append_text(svg, {s.left - l.scale_text_gap, y + l.scale_text_down}, "end", kFont,
                one_decimal(v), fill(kMagnitudeColour));
    widest = std::max(widest, text_width(one_decimal(v), kFont));
  }
  for (double e = 0.0; e <= kMaxElongation; e += kElongationLabelStep) {
    const double y = s.y_of_e(e);
    append_line(svg, {s.right, y}, {s.right + l.tick_length, y}, stroke(kElongationColour));
    append_text(svg, {s.right + l.scale_text_gap, y + l.scale_text_down}, "start", kFont,
                std::to_string(static_cast<int>(e)) + "\u00b0", fill(kElongationColour));
  }
  // The title "V" left of the widest number of its scale, clear of them all.
  const double title_x =
      std::min(s.left - l.v_title_left,
               s.left - l.scale_text_gap - widest - l.v_title_gap - text_width("V", kFont) / 2.0);
  append_text(svg, {title_x, s.top + s.height / 2.0}, "middle", kFont, "V",
              fill(kMagnitudeColour) + " font-weight=\"bold\"");
}

// A curve through the points, with a dot at each row unless the rows stand
// closer than a dot's size.
void draw_curve(std::string& svg, const std::vector<Pixel>& points, const char* colour,
                std::string_view dash, double width) {
  const PlotLayout& l = kPlotLayout;
  if (points.size() > 1) {
    append_polyline(svg, thinned(points),
                    "fill=\"none\" " + stroke(colour) + " stroke-width=\"" +
                        std::string(l.curve_width) + "\" " + std::string(dash));
  }
  if (static_cast<double>(points.size()) * l.dot_room > width) return;
  for (const Pixel& p : points) {
    svg += "<circle cx=\"" + number(p.x) + "\" cy=\"" + number(p.y) + "\" r=\"" +
           std::string(l.dot_radius) + "\" " + fill(colour) + "/>\n";
  }
}

// The curves of V and the elongation, through the full rows.
void draw_curves(std::string& svg, const Table& table, const PlotScales& s) {
  std::vector<Pixel> v_points;
  std::vector<Pixel> e_points;
  for (const TableRow& r : table.rows) {
    if (!r.full) continue;
    if (r.magnitude) v_points.push_back({s.x_of(r.jd), s.y_of_v(*r.magnitude)});
    e_points.push_back({s.x_of(r.jd), s.y_of_e(r.elongation)});
  }
  draw_curve(svg, e_points, kElongationColour, kElongationDash, s.width);
  draw_curve(svg, v_points, kMagnitudeColour, "", s.width);
  if (!s.any_v)
    append_text(svg, {s.left + s.width / 2.0, s.top + kPlotLayout.no_magnitude_down}, "middle",
                kFont, "no magnitudes in the table");
}

// A mark: a dotted line at the date in the plot and a ring round the curve's
// point (which stays in sight where the line falls on the frame, at the first
// or last date).
void draw_mark(std::string& svg, const PlotScales& s, double jd, double y, const char* colour) {
  const PlotLayout& l = kPlotLayout;
  const double x = s.x_of(jd);
  append_line(svg, {x, s.top}, {x, s.bottom}, stroke(colour) + " stroke-dasharray=\"2,2\"");
  svg += "<circle cx=\"" + number(x) + "\" cy=\"" + number(y) + "\" r=\"" +
         std::string(l.ring_radius) + "\" fill=\"none\" " + stroke(colour) + " stroke-width=\"" +
         std::string(l.ring_width) + "\"/>\n";
}

// A comet's perihelion and closest approach, ringed on the V curve, with
// their texts in a second line under the date axis.
void draw_comet_marks(std::string& svg, const Table& table, const PlotScales& s) {
  const double caption_y = s.bottom + kPlotLayout.caption_down + kPlotLayout.caption_line;
  const auto mark = [&](std::optional<std::size_t> i, const char* colour) -> const TableRow* {
    if (!i) return nullptr;
    const TableRow& row = table.rows[*i];
    draw_mark(svg, s, row.jd, s.y_of_v(*row.magnitude), colour);
    return &row;
  };
  if (const TableRow* p = mark(perihelion_row(table), kPerihelionColour)) {
    append_text(svg, {s.left, caption_y}, "start", kFont,
                "perihelion (least r, ringed): r " + three_decimals(*p->r) + " AU on " +
                    date_label(*p, true),
                fill(kPerihelionColour));
  }
  if (const TableRow* c = mark(closest_approach_row(table), kClosestColour)) {
    append_text(svg, {s.right, caption_y}, "end", kFont,
                "closest approach (least \u0394, ringed): \u0394 " + three_decimals(*c->delta) +
                    " AU on " + date_label(*c, true),
                fill(kClosestColour));
  }
}

// The brightest date and the date nearest opposition (a comet's table: its
// perihelion and closest approach), marked, with their texts in a line under
// the date axis (brightest on the left, nearest opposition on the right),
// where no curve or scale can run through them.
void draw_marks(std::string& svg, const Table& table, const PlotScales& s) {
  const double caption_y = s.bottom + kPlotLayout.caption_down;
  if (comet_table(table)) {
    if (const auto b = brightest_row(table)) {
      const TableRow& row = table.rows[*b];
      draw_mark(svg, s, row.jd, s.y_of_v(*row.magnitude), kMagnitudeColour);
      append_text(svg, {s.left, caption_y}, "start", kFont,
                  "brightest (ringed): V " + one_decimal(*row.magnitude) + " on " +
                      date_label(row, true) + ", by the comet law (no phase term)",
                  fill(kMagnitudeColour));
    }
    draw_comet_marks(svg, table, s);
    return;
  }
  if (const auto b = brightest_row(table)) {
    const TableRow& row = table.rows[*b];
    draw_mark(svg, s, row.jd, s.y_of_v(*row.magnitude), kMagnitudeColour);
    append_text(
        svg, {s.left, caption_y}, "start", kFont,
        "brightest (ringed): V " + one_decimal(*row.magnitude) + " on " + date_label(row, true),
        fill(kMagnitudeColour));
  }
  if (const auto o = opposition_row(table)) {
    const TableRow& row = table.rows[*o];
    draw_mark(svg, s, row.jd, s.y_of_e(row.elongation), kElongationColour);
    append_text(svg, {s.right, caption_y}, "end", kFont,
                "largest elongation (nearest opposition, ringed): " + one_decimal(row.elongation) +
                    "\u00b0 on " + date_label(row, true),
                fill(kElongationColour));
  }
}

// The legend, above the plot: a sample line and a text for each curve.
void draw_legend(std::string& svg, const PlotScales& s) {
  const PlotLayout& l = kPlotLayout;
  const double y = s.top - l.legend_up;
  const std::string width = " stroke-width=\"" + std::string(l.curve_width) + "\"";
  const auto entry = [&](double from, const char* colour, std::string_view dash,
                         std::string_view text) {
    append_line(svg, {s.left + from, y - l.legend_line_up},
                {s.left + from + l.legend_line_length, y - l.legend_line_up},
                stroke(colour) + width + std::string(dash));
    append_text(svg, {s.left + from + l.legend_line_length + l.legend_text_gap, y}, "start", kFont,
                text);
  };
  entry(0.0, kMagnitudeColour, "", "V, visual magnitude (left scale, brighter up)");
  entry(l.second_legend, kElongationColour, std::string(" ") + kElongationDash,
        "elongation from the Sun (right scale), full rows");
}

}  // namespace

std::optional<std::size_t> brightest_row(const Table& table) {
  std::optional<std::size_t> best;
  for (std::size_t i = 0; i < table.rows.size(); ++i) {
    const TableRow& r = table.rows[i];
    if (!r.full || !r.magnitude) continue;
    if (!best || *r.magnitude < *table.rows[*best].magnitude) best = i;
  }
  return best;
}

std::optional<std::size_t> opposition_row(const Table& table) {
  std::optional<std::size_t> best;
  for (std::size_t i = 0; i < table.rows.size(); ++i) {
    const TableRow& r = table.rows[i];
    if (!r.full) continue;
    if (!best || r.elongation > table.rows[*best].elongation) best = i;
  }
  return best;
}

namespace {

// The full row of least value (the first of equal ones) among those that
// carry it.
std::optional<std::size_t> least_row(const Table& table,
                                     std::optional<double> TableRow::*quantity) {
  std::optional<std::size_t> best;
  for (std::size_t i = 0; i < table.rows.size(); ++i) {
    const TableRow& r = table.rows[i];
    if (!r.full || !(r.*quantity) || !r.magnitude) continue;
    if (!best || *(r.*quantity) < *(table.rows[*best].*quantity)) best = i;
  }
  return best;
}

// The comet law's least slope 2.5 n (n = 2.0), and its largest that the
// catalogues publish (n = 16) with room to spare.
constexpr double kLeastCometSlope = 5.0;
constexpr double kLargestCometSlope = 60.0;
// Half the printed digit of V, Delta and r; the least spread of log10 r
// over the table that tells a straight line apart from a constant.
constexpr double kHalfMagnitudeDigit = 0.05;
constexpr double kHalfDistanceDigit = 0.0005;
constexpr double kLeastLogRSpread = 0.02;

}  // namespace

bool comet_table(const Table& table) {
  std::vector<std::pair<const TableRow*, double>> points;  // the rows and log10 r
  double sx = 0.0, sy = 0.0, sxx = 0.0, sxy = 0.0;
  for (const TableRow& r : table.rows) {
    if (!r.full || !r.magnitude || !r.delta || !r.r || *r.delta <= 0.0 || *r.r <= 0.0) continue;
    const double x = std::log10(*r.r);
    const double y = *r.magnitude - 5.0 * std::log10(*r.delta);
    points.push_back({&r, x});
    sx += x;
    sy += y;
    sxx += x * x;
    sxy += x * y;
  }
  const auto n = static_cast<double>(points.size());
  if (points.size() < 3) return false;
  const double spread = sxx - sx * sx / n;
  if (!(spread > 0.0) || std::sqrt(spread / n) < kLeastLogRSpread / 2.0) return false;
  const double slope = (sxy - sx * sy / n) / spread;
  if (slope < kLeastCometSlope - 0.5 || slope > kLargestCometSlope) return false;
  const double intercept = (sy - slope * sx) / n;
  for (const auto& [row, x] : points) {
    const double residual = *row->magnitude - 5.0 * std::log10(*row->delta) - intercept - slope * x;
    // What the printed digits of V, Delta and r allow, twice over for the fit.
    const double allowed =
        2.0 * (kHalfMagnitudeDigit + 5.0 / std::numbers::ln10 * kHalfDistanceDigit / *row->delta +
               slope / std::numbers::ln10 * kHalfDistanceDigit / *row->r);
    if (std::fabs(residual) > allowed) return false;
  }
  return true;
}

std::optional<std::size_t> perihelion_row(const Table& table) {
  return least_row(table, &TableRow::r);
}

std::optional<std::size_t> closest_approach_row(const Table& table) {
  return least_row(table, &TableRow::delta);
}

void draw_plot(std::string& svg, const Table& table, const Area& area) {
  const PlotScales scales = plot_scales(table, area);
  svg += "<g id=\"plot\">\n";
  svg += "<rect x=\"" + number(area.left) + "\" y=\"" + number(area.top) + "\" width=\"" +
         number(area.width) + "\" height=\"" + number(area.height) + "\" fill=\"none\" stroke=\"" +
         kAxisColour + "\"/>\n";
  draw_time_axis(svg, table, scales);
  draw_value_scales(svg, scales);
  draw_curves(svg, table, scales);
  draw_marks(svg, table, scales);
  draw_legend(svg, scales);
  svg += "</g>\n";
}

}  // namespace mpeph::chart
