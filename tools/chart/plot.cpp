#include "chart/plot.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "chart/svg_text.h"
#include "time/calendar.h"

namespace mpeph::chart {
namespace {

constexpr const char* kMagnitudeColour = "#1f4e9c";
constexpr const char* kElongationColour = "#d9822b";
constexpr const char* kAxisColour = "#333333";
constexpr double kFont = 11.0;
constexpr double kMaxElongation = 180.0;
constexpr double kLeastMagnitudeRange = 1.0;

std::string stroke(const char* colour) { return std::string("stroke=\"") + colour + "\""; }
std::string fill(const char* colour) { return std::string("fill=\"") + colour + "\""; }

std::string one_decimal(double x) {
  char text[32];
  std::snprintf(text, sizeof text, "%.1f", x);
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
    ticks.push_back({table.rows[i].jd, date_label(table.rows[i], i == 0)});
  }
  return ticks;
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

void draw_plot(std::string& svg, const Table& table, const Area& area) {
  const double left = area.left;
  const double top = area.top;
  const double right = area.left + area.width;
  const double bottom = area.top + area.height;
  double jd0 = table.rows.front().jd;
  double jd1 = table.rows.back().jd;
  if (jd1 - jd0 < 1.0) {  // one row, or a span under a day
    const double mid = (jd0 + jd1) / 2.0;
    jd0 = mid - 1.0;
    jd1 = mid + 1.0;
  }
  const auto x_of = [&](double jd) { return left + (jd - jd0) / (jd1 - jd0) * area.width; };

  double v_least = 0.0;
  double v_most = 0.0;
  bool any_v = false;
  for (const TableRow& r : table.rows) {
    if (!r.full || !r.magnitude) continue;
    v_least = any_v ? std::min(v_least, *r.magnitude) : *r.magnitude;
    v_most = any_v ? std::max(v_most, *r.magnitude) : *r.magnitude;
    any_v = true;
  }
  if (v_most - v_least < kLeastMagnitudeRange) {
    const double mid = (v_least + v_most) / 2.0;
    v_least = mid - kLeastMagnitudeRange / 2.0;
    v_most = mid + kLeastMagnitudeRange / 2.0;
  }
  // Whole or half magnitudes at the ends of the scale.
  const double v_step = v_most - v_least > 4.0 ? 1.0 : 0.5;
  v_least = std::floor(v_least / v_step) * v_step;
  v_most = std::ceil(v_most / v_step) * v_step;
  // Bright (small V) at the top.
  const auto y_of_v = [&](double v) {
    return top + (v - v_least) / (v_most - v_least) * area.height;
  };
  const auto y_of_e = [&](double e) { return bottom - e / kMaxElongation * area.height; };

  svg += "<g id=\"plot\">\n";
  svg += "<rect x=\"" + number(left) + "\" y=\"" + number(top) + "\" width=\"" +
         number(area.width) + "\" height=\"" + number(area.height) + "\" fill=\"none\" stroke=\"" +
         kAxisColour + "\"/>\n";
  // Time axis.
  for (const Tick& t : date_ticks(table)) {
    const double x = x_of(t.jd);
    append_line(svg, {x, top}, {x, bottom}, "stroke=\"#e0e0e0\"");
    append_line(svg, {x, bottom}, {x, bottom + 4.0}, stroke(kAxisColour));
    append_text(svg, {x, bottom + 16.0}, "middle", kFont, t.text);
  }
  // V scale, left; elongation scale, right.
  const double v_label_step = (v_most - v_least) / v_step > 8.0 ? 2.0 * v_step : v_step;
  for (double v = v_least; v <= v_most + 1e-9; v += v_label_step) {
    const double y = y_of_v(v);
    append_line(svg, {left - 4.0, y}, {left, y}, stroke(kMagnitudeColour));
    append_text(svg, {left - 6.0, y + 4.0}, "end", kFont, one_decimal(v), fill(kMagnitudeColour));
  }
  for (double e = 0.0; e <= kMaxElongation; e += 45.0) {
    const double y = y_of_e(e);
    append_line(svg, {right, y}, {right + 4.0, y}, stroke(kElongationColour));
    append_text(svg, {right + 6.0, y + 4.0}, "start", kFont,
                std::to_string(static_cast<int>(e)) + "\u00b0", fill(kElongationColour));
  }
  append_text(svg, {left - 36.0, top + area.height / 2.0}, "middle", kFont, "V",
              fill(kMagnitudeColour) + " font-weight=\"bold\"");

  // The curves, through the full rows.
  std::vector<Pixel> v_points;
  std::vector<Pixel> e_points;
  for (const TableRow& r : table.rows) {
    if (!r.full) continue;
    if (r.magnitude) v_points.push_back({x_of(r.jd), y_of_v(*r.magnitude)});
    e_points.push_back({x_of(r.jd), y_of_e(r.elongation)});
  }
  const auto curve = [&svg, &area](const std::vector<Pixel>& points, const char* colour,
                                   std::string_view dash) {
    if (points.size() > 1) {
      append_polyline(
          svg, points,
          "fill=\"none\" " + stroke(colour) + " stroke-width=\"1.6\" " + std::string(dash));
    }
    // A dot at each row, unless the rows stand closer than a dot's size.
    if (static_cast<double>(points.size()) * 5.0 > area.width) return;
    for (const Pixel& p : points) {
      svg += "<circle cx=\"" + number(p.x) + "\" cy=\"" + number(p.y) + "\" r=\"2\" " +
             fill(colour) + "/>\n";
    }
  };
  curve(e_points, kElongationColour, "stroke-dasharray=\"5,3\"");
  curve(v_points, kMagnitudeColour, "");
  if (!any_v)
    append_text(svg, {left + area.width / 2.0, top + 20.0}, "middle", kFont,
                "no magnitudes in the table");

  // The marks: a dotted line at the date in the plot and a ring round the
  // curve's point (which stays in sight where the line falls on the frame,
  // at the first or last date), and its text in a line under the date axis
  // (brightest on the left, nearest opposition on the right), where no curve
  // or scale can run through it.
  const double caption_y = bottom + 38.0;
  const auto mark = [&](std::size_t i, double y, const char* colour) {
    const double x = x_of(table.rows[i].jd);
    append_line(svg, {x, top}, {x, bottom}, stroke(colour) + " stroke-dasharray=\"2,2\"");
    svg += "<circle cx=\"" + number(x) + "\" cy=\"" + number(y) + "\" r=\"5\" fill=\"none\" " +
           stroke(colour) + " stroke-width=\"1.5\"/>\n";
  };
  if (const auto b = brightest_row(table)) {
    mark(*b, y_of_v(*table.rows[*b].magnitude), kMagnitudeColour);
    append_text(svg, {left, caption_y}, "start", kFont,
                "brightest (ringed): V " + one_decimal(*table.rows[*b].magnitude) + " on " +
                    date_label(table.rows[*b], true),
                fill(kMagnitudeColour));
  }
  if (const auto o = opposition_row(table)) {
    mark(*o, y_of_e(table.rows[*o].elongation), kElongationColour);
    append_text(svg, {right, caption_y}, "end", kFont,
                "largest elongation (nearest opposition, ringed): " +
                    one_decimal(table.rows[*o].elongation) + "\u00b0 on " +
                    date_label(table.rows[*o], true),
                fill(kElongationColour));
  }
  // Legend, above the plot.
  const double ly = top - 10.0;
  append_line(svg, {left, ly - 4.0}, {left + 24.0, ly - 4.0},
              stroke(kMagnitudeColour) + " stroke-width=\"1.6\"");
  append_text(svg, {left + 30.0, ly}, "start", kFont,
              "V, visual magnitude (left scale, brighter up)");
  append_line(svg, {left + 330.0, ly - 4.0}, {left + 354.0, ly - 4.0},
              stroke(kElongationColour) + " stroke-width=\"1.6\" stroke-dasharray=\"5,3\"");
  append_text(svg, {left + 360.0, ly}, "start", kFont,
              "elongation from the Sun (right scale), full rows");
  svg += "</g>\n";
}

}  // namespace mpeph::chart
