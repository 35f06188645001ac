/*
 * Draws the table of one night as a single SVG document held in a string. draw_night copies the
 * sky values out of the table's rows, widens the time axis to whole hours, and hands the same
 * string and the same Axes to helpers that append to it. SVG paints in document order, so the
 * calls run from back to front: shades, grid, usable span, altitude curves, legend. The table must
 * hold at least one row, a sky in each row and the night's lines, since draw_night reads these
 * without testing for them.
 */
#include "chart/night.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "chart/chart.h"
#include "chart/projection.h"
#include "chart/svg_text.h"
#include "table/sky_columns.h"

namespace mpeph::chart {
namespace {

constexpr double kHoursPerDay = 24.0;
constexpr double kFont = 12.0;
constexpr const char* kAxisColour = "#333333";
constexpr double kSunSetting = -0.833;  // the Sun's centre at its setting, standard air

// Maps times and altitudes linearly onto kNightArea. t1 must lie after t0, since x divides by
// their difference.
struct Axes {
  double t0 = 0.0;  // UT Julian Dates of the left and right edges
  double t1 = 1.0;
  double x(double t) const { return kNightArea.left + (t - t0) / (t1 - t0) * kNightArea.width; }
  static double y(double altitude) {
    // Pixels grow downward: 90 degrees gives 110, 30 gives 376.7 and 0 gives 510. An altitude
    // below the horizon gives more than 510, which is under the plot.
    return kNightArea.top + (90.0 - altitude) / 90.0 * kNightArea.height;
  }
};

std::string fill(const char* colour) { return std::string("fill=\"") + colour + "\""; }
std::string stroke(const char* colour) { return std::string("stroke=\"") + colour + "\""; }

// The attributes go into the element as they stand, so the caller passes complete name="value"
// pairs.
void append_rect(std::string& svg, double x, double y, double w, double h,
                 std::string_view attributes) {
  svg += "<rect x=\"" + number(x) + "\" y=\"" + number(y) + "\" width=\"" + number(w) +
         "\" height=\"" + number(h) + "\" " + std::string(attributes) + "/>\n";
}

// Minutes of the day as "HH:MM".
std::string clock_text(int minutes) {
  // Each part is padded to two figures: 190 minutes give 3 and 10, written "03:10".
  const std::string hours = std::to_string(minutes / 60);
  const std::string rest = std::to_string(minutes % 60);
  return (hours.size() < 2 ? "0" : "") + hours + ":" + (rest.size() < 2 ? "0" : "") + rest;
}

std::string degrees_text(int degrees) { return std::to_string(degrees) + "\u00b0"; }

// The hour of the day of a UT date, 0..23, rounded.
int hour_of(double jd) {
  // A Julian Date turns over at noon, so half a day is added to count the fraction from midnight:
  // a date ending in .25 gives 0.75 day, 18 hours.
  const double hours = (jd + 0.5 - std::floor(jd + 0.5)) * kHoursPerDay;
  // A time just before midnight rounds to 24, which the remainder turns into 0.
  return static_cast<int>(std::lround(hours)) % 24;
}

// The sky's shades under the plot: each row's from halfway to the row
// before to halfway to the row after, the Sun's own shade before its setting
// and after its rising; a run of rows of one shade is one rectangle (no seam
// shows inside it).
void draw_shades(std::string& svg, const std::vector<SkyRow>& rows, const Axes& axes,
                 const NightLines& night) {
  // A stretch of the time axis in one colour; neighbours in the list share an edge, so the plot
  // has no gaps between them.
  struct Shade {
    double from;
    double to;
    const char* colour;
  };
  std::vector<Shade> shades;
  const double middle = (axes.t0 + axes.t1) / 2.0;
  // The table gives the setting as a time of day without a date. The day chosen is the one that
  // puts it nearest to six hours after the left edge, and for the rising nearest to six hours
  // before the right edge. Without a time the edge itself is used, which leaves no strip of day
  // there.
  const double sunset =
      night.sunset_minutes ? place_minutes(*night.sunset_minutes, axes.t0 + 0.25) : axes.t0;
  const double sunrise =
      night.sunrise_minutes ? place_minutes(*night.sunrise_minutes, axes.t1 - 0.25) : axes.t1;
  for (std::size_t k = 0; k < rows.size(); ++k) {
    double from = k == 0 ? axes.t0 : (rows[k - 1].jd + rows[k].jd) / 2.0;
    double to = k + 1 == rows.size() ? axes.t1 : (rows[k].jd + rows[k + 1].jd) / 2.0;
    // The first shade starts at sunset, but not left of the axis nor beyond its middle, so a late
    // sunset cannot push it past the sunrise side. The last shade is held in the same way.
    if (k == 0) from = std::max(from, std::min(sunset, middle));
    if (k + 1 == rows.size()) to = std::min(to, std::max(sunrise, middle));
    const char* colour = sky_shade(rows[k].sun_altitude);
    // This compares pointers, not text. It works because sky_shade returns the same constant for
    // the same shade.
    if (!shades.empty() && shades.back().colour == colour) {
      shades.back().to = to;
    } else {
      shades.push_back({from, to, colour});
    }
  }
  // What the rows' shades leave free at the left edge, before sunset, is filled as day; the next
  // test does the same after sunrise.
  if (shades.front().from > axes.t0)
    shades.insert(shades.begin(), {axes.t0, shades.front().from, kShadeDay});
  if (shades.back().to < axes.t1) shades.push_back({shades.back().to, axes.t1, kShadeDay});
  for (const Shade& shade : shades) {
    const double x0 = axes.x(shade.from);
    append_rect(svg, x0, kNightArea.top, axes.x(shade.to) - x0, kNightArea.height,
                fill(shade.colour) + " shape-rendering=\"crispEdges\"");
  }
}

// The grid and the axes: altitudes on the left, UT below, local mean time
// above.
void draw_axes(std::string& svg, const Axes& axes, double longitude) {
  const Area& a = kNightArea;
  for (int altitude = 0; altitude <= 90; altitude += 15) {
    const double y = Axes::y(altitude);
    append_line(svg, {a.left, y}, {a.left + a.width, y},
                "stroke=\"#ffffff\" stroke-opacity=\"0.45\" stroke-width=\"0.8\"");
    // The baseline sits 4 pixels under the grid line, so that the figures stand about level with
    // it.
    append_text(svg, {a.left - 8.0, y + 4.0}, "end", kFont, degrees_text(altitude));
  }
  // The rotation is about the text's own anchor, so the word turns in place; the two positions
  // must change together.
  append_text(svg, {a.left - 52.0, a.top + a.height / 2.0}, "middle", kFont, "altitude",
              "transform=\"rotate(-90 " + number(a.left - 52.0) + " " +
                  number(a.top + a.height / 2.0) + ")\"");
  const double bottom = a.top + a.height;
  // Midnight falls at .5 of a Julian Date, which is twelve whole hours, so rounding 24 times the
  // date up gives a full hour of UT.
  const double first_hour = std::ceil(axes.t0 * kHoursPerDay - 1e-9) / kHoursPerDay;
  // The small slack keeps the tick at the right edge when the added steps end a hair beyond t1.
  for (double t = first_hour; t <= axes.t1 + 1e-9; t += 1.0 / kHoursPerDay) {
    const double x = axes.x(t);
    append_line(svg, {x, bottom}, {x, bottom + 6.0}, stroke(kAxisColour));
    append_line(svg, {x, a.top}, {x, bottom},
                "stroke=\"#ffffff\" stroke-opacity=\"0.35\" stroke-width=\"0.6\"");
    append_text(svg, {x, bottom + 20.0}, "middle", kFont, std::to_string(hour_of(t)) + "h");
  }
  append_text(svg, {a.left + a.width / 2.0, bottom + 40.0}, "middle", kFont, "Universal Time (UT)");
  // Local mean time: UT plus the east longitude at 15 degrees an hour.
  double east = std::fmod(longitude, 360.0);
  // East longitudes past 180 become west ones: 342.12 gives -17.88. The remainder keeps its sign,
  // so -17.88 passes unchanged.
  if (east > 180.0) east -= 360.0;
  // A turn of 360 degrees is one day, so -17.88 degrees gives -0.0497 day, about 71.5 minutes
  // behind UT.
  const double offset = east / 360.0;
  // The upper ticks stand at full hours of local time, not above the UT ticks. With the left edge
  // at 20:00 UT and that offset, local time there is about 18:48, so the first tick is 19h, drawn
  // at about 20:11 UT. The loop counts in local time and subtracts the offset to find the place.
  const double first_local = std::ceil((axes.t0 + offset) * kHoursPerDay - 1e-9) / kHoursPerDay;
  for (double local = first_local; local - offset <= axes.t1 + 1e-9; local += 1.0 / kHoursPerDay) {
    const double x = axes.x(local - offset);
    append_line(svg, {x, a.top - 6.0}, {x, a.top}, stroke(kAxisColour));
    append_text(svg, {x, a.top - 11.0}, "middle", kFont, std::to_string(hour_of(local)) + "h");
  }
  append_text(svg, {a.left + a.width / 2.0, a.top - 30.0}, "middle", kFont,
              "local mean time of the site");
  // The frame comes after the grid, so that it covers the ends of the grid lines.
  append_rect(svg, a.left, a.top, a.width, a.height,
              "fill=\"none\" " + stroke(kAxisColour) + " stroke-width=\"1\"");
}

// An altitude curve over the rows, clipped to the plot.
void draw_curve(std::string& svg, const std::vector<SkyRow>& rows, const Axes& axes,
                double SkyRow::*altitude, std::string_view attributes) {
  std::vector<Pixel> points;
  // The member pointer selects which altitude is drawn, so one function serves the object and the
  // Moon. Points below the horizon are kept, and the clip path cuts the line at the plot's edge.
  for (const SkyRow& row : rows) points.push_back({axes.x(row.jd), Axes::y(row.*altitude)});
  append_polyline(svg, points,
                  std::string("fill=\"none\" clip-path=\"url(#plot)\" ") + std::string(attributes));
}

struct LegendEntry {
  std::string swatch;  // the SVG of its mark, drawn at (0, 0)..(28, 0)
  std::string text;
};

}  // namespace

// The tests run from the highest limit down, so each needs just its lower bound. A limit belongs
// to the darker side: exactly -6 is nautical, exactly -18 is night.
const char* sky_shade(double sun_altitude) {
  if (sun_altitude > kSunSetting) return kShadeDay;
  if (sun_altitude > -6.0) return kShadeCivil;
  if (sun_altitude > -12.0) return kShadeNautical;
  if (sun_altitude > -18.0) return kShadeAstronomical;
  return kShadeNight;
}

std::string draw_night(const Table& table) {
  const NightLines& night = *table.night;
  std::vector<SkyRow> rows;
  for (const TableRow& row : table.rows) rows.push_back(*row.sky);
  Axes axes;
  // The edges move outward to full hours: rows from 18:20 to 07:50 give an axis from 18h to 08h.
  axes.t0 = std::floor(rows.front().jd * kHoursPerDay + 1e-9) / kHoursPerDay;
  axes.t1 = std::ceil(rows.back().jd * kHoursPerDay - 1e-9) / kHoursPerDay;
  // A single row on a full hour would give an axis of no length, and Axes::x would divide by zero.
  if (axes.t1 <= axes.t0) axes.t1 = axes.t0 + 1.0 / kHoursPerDay;

  std::string svg;
  svg += "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
  svg += "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + number(kNightWidth) +
         "\" height=\"" + number(kNightHeight) + "\" viewBox=\"0 0 " + number(kNightWidth) + " " +
         number(kNightHeight) + "\" font-family=\"DejaVu Sans, Helvetica, Arial, sans-serif\">\n";
  svg += "<rect width=\"100%\" height=\"100%\" fill=\"#ffffff\"/>\n";
  const Area& a = kNightArea;
  // draw_curve refers to this clip path by its id "plot", so the two names must agree.
  svg += "<defs><clipPath id=\"plot\"><rect x=\"" + number(a.left) + "\" y=\"" + number(a.top) +
         "\" width=\"" + number(a.width) + "\" height=\"" + number(a.height) +
         "\"/></clipPath></defs>\n";
  const std::string name = table.name.empty() ? "(no name)" : printable(table.name);
  append_text(svg, {a.left, 34.0}, "start", 20.0, name + " \u00b7 the night of " + night.date,
              "font-weight=\"bold\"");
  append_text(svg, {a.left, 56.0}, "start", kFont,
              "seen from " + site_text(night.site) +
                  " \u00b7 altitude refracted, the sky shaded by the Sun's altitude");

  draw_shades(svg, rows, axes, night);
  draw_axes(svg, axes, night.site.longitude_deg);
  // The usable span: above the least altitude in a dark sky.
  for (const auto& [from, to] : night.usable_minutes) {
    // Both ends are placed near the middle of the axis, so 21:40 falls on the evening and 03:10 on
    // the next morning.
    const double start = place_minutes(from, (axes.t0 + axes.t1) / 2.0);
    double end = place_minutes(to, (axes.t0 + axes.t1) / 2.0);
    // Each end is placed on its own, so the end can land a day before the start; it then moves on
    // by one day.
    if (end < start) end += 1.0;
    const double x0 = axes.x(std::max(start, axes.t0));
    const double x1 = axes.x(std::min(end, axes.t1));
    // The box reaches from 90 degrees down to the least altitude: for 30 degrees, from pixel 110
    // to 376.7.
    append_rect(svg, x0, Axes::y(90.0), x1 - x0, Axes::y(night.min_altitude) - Axes::y(90.0),
                fill(kNightUsableColour) + " fill-opacity=\"0.22\" " + stroke(kNightUsableColour) +
                    " stroke-width=\"1.5\"");
    append_rect(svg, x0, a.top + a.height - 7.0, x1 - x0, 7.0, fill(kNightUsableColour));
    // The label gives the table's own times, even where the box is cut at the edge of the axis.
    append_text(svg, {(x0 + x1) / 2.0, a.top + a.height - 12.0}, "middle", kFont,
                "well placed " + clock_text(from) + "\u2013" + clock_text(to) + " UT",
                "fill=\"#ffffff\" font-weight=\"bold\"");
  }
  const double least = Axes::y(night.min_altitude);
  append_line(svg, {a.left, least}, {a.left + a.width, least},
              "stroke=\"#1a1a1a\" stroke-width=\"1.2\" stroke-dasharray=\"6,4\"");
  // The Moon's curve is drawn first, so that the object's lies on top where they cross.
  draw_curve(svg, rows, axes, &SkyRow::moon_altitude,
             stroke(kNightMoonColour) + " stroke-width=\"2\" stroke-dasharray=\"7,4\"");
  draw_curve(svg, rows, axes, &SkyRow::altitude,
             stroke(kNightObjectColour) + " stroke-width=\"3\"");

  // The legend under the plot.
  const SkyRow& middle = rows[rows.size() / 2];
  // The row in the middle of the list stands for the whole night: a lit part of 0.637 there gives
  // 64 %.
  const auto percent = static_cast<int>(std::lround(middle.moon_illuminated * 100.0));
  const std::vector<LegendEntry> entries = {
      {"<line x1=\"0\" y1=\"0\" x2=\"28\" y2=\"0\" " + stroke(kNightObjectColour) +
           " stroke-width=\"3\"/>",
       name},
      {"<line x1=\"0\" y1=\"0\" x2=\"28\" y2=\"0\" " + stroke(kNightMoonColour) +
           " stroke-width=\"2\" stroke-dasharray=\"7,4\"/>",
       "the Moon, " + std::to_string(percent) + " % lit"},
      {"<line x1=\"0\" y1=\"0\" x2=\"28\" y2=\"0\" stroke=\"#1a1a1a\" stroke-width=\"1.2\" "
       "stroke-dasharray=\"6,4\"/>",
       degrees_text(static_cast<int>(std::lround(night.min_altitude))) + " altitude"},
      {"<rect x=\"0\" y=\"-6\" width=\"28\" height=\"12\" " + fill(kShadeNight) +
           "/><rect x=\"0\" y=\"-6\" width=\"28\" height=\"12\" " + fill(kNightUsableColour) +
           " fill-opacity=\"0.22\" " + stroke(kNightUsableColour) + " stroke-width=\"1.5\"/>",
       "above it, the Sun below " + degrees_text(static_cast<int>(std::lround(night.twilight)))},
  };
  double x = a.left;
  const double legend_y = a.top + a.height + 68.0;
  for (const LegendEntry& e : entries) {
    svg += "<g transform=\"translate(" + number(x) + "," + number(legend_y) + ")\">" + e.swatch +
           "</g>\n";
    append_text(svg, {x + 34.0, legend_y + 4.0}, "start", kFont, e.text);
    // The next entry starts after the mark and its gap (34), an estimated 7.2 pixels for each byte
    // of text, and a space of 26: "night" would take 96.
    x += 34.0 + 7.2 * static_cast<double>(e.text.size()) + 26.0;
  }
  const std::vector<std::pair<const char*, std::string>> shades = {
      {kShadeDay, "Sun up"},
      {kShadeCivil, "civil twilight"},
      {kShadeNautical, "nautical twilight"},
      {kShadeAstronomical, "astronomical twilight"},
      {kShadeNight, "night"},
  };
  x = a.left;
  for (const auto& [colour, text] : shades) {
    append_rect(svg, x, legend_y + 18.0, 28.0, 14.0,
                fill(colour) + " stroke=\"#666666\" stroke-width=\"0.5\"");
    append_text(svg, {x + 34.0, legend_y + 29.0}, "start", kFont, text);
    x += 34.0 + 7.2 * static_cast<double>(text.size()) + 26.0;
  }
  // The night's lines, as the table gives them.
  double y = legend_y + 62.0;
  // The first line is left out because the title and subtitle already give its date and site.
  // Baselines start at 640 and the page ends at 700, so there is room for four lines, the last at
  // 691.
  for (std::size_t k = 1; k < night.lines.size(); ++k, y += 17.0) {
    append_text(svg, {a.left, y}, "start", 11.0, printable(night.lines[k]));
  }
  svg += "</svg>\n";
  return svg;
}

}  // namespace mpeph::chart
