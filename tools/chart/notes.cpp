#include "chart/notes.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <string_view>

#include "chart/labels.h"
#include "chart/svg_text.h"

namespace mpeph::chart {
namespace {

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

// The year of a Julian Date, to a tenth.
std::string year_text(double jd) {
  char text[32];
  std::snprintf(text, sizeof text, "%.1f", 2000.0 + (jd - kJdJ2000) / kDaysPerJulianYear);
  return text;
}

// Where the stars came from, how they were brought to the chart, and how
// far they go (in panels of a wide field, some panels to a brighter limit).
std::string star_note(const Table& table, const StarData& stars, const StarCount& count) {
  if (!stars.note.empty()) return stars.note;
  const SkyFrame frame = sky_frame(table);
  double faintest = stars.faintest_passed_over;
  for (const Star& s : stars.stars) faintest = std::max(faintest, s.magnitude);
  const std::string least = magnitude_text(std::min(count.least_limit, faintest));
  const std::string most = magnitude_text(std::min(count.most_limit, faintest));
  std::string note = "Stars to magnitude " + (least == most ? least : least + " to " + most);
  if (count.least_limit < stars.limit) {
    note += " (wide field)";
  }
  // A limit past the faintest star at hand (--limit 12 on a catalogue to 9).
  if (const std::string end = magnitude_text(faintest);
      faintest < stars.limit && end != magnitude_text(stars.limit)) {
    note +=
        "; the stars at hand end at " + end + ", short of the limit " + magnitude_text(stars.limit);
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

// An object fainter than every star drawn, said so: the chart gives no star
// to compare it with.  Empty otherwise.
std::string faint_object_note(const StarCount& count) {
  if (!count.any_drawn || !count.object_faintest) return {};
  const std::string object = magnitude_text(*count.object_faintest);
  const std::string stars = magnitude_text(count.faintest_drawn);
  if (!(*count.object_faintest > count.faintest_drawn) || object == stars) return {};
  return "The object (V " + object + (count.object_at_a_row ? "" : " at its faintest") +
         ") is fainter than every star drawn (to " + stars + ").";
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
  // On the same line, so that the plot keeps its place.
  if (const std::string faint = faint_object_note(count); !faint.empty()) {
    notes[1] += (notes[1].empty() ? "" : " ") + faint;
  }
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

std::string magnitude_text(double m) {
  char text[32];
  std::snprintf(text, sizeof text, "%.1f", m);
  return text;
}

void count_stars(StarCount& count, const StarLayer& layer, bool first) {
  count.least_limit = first ? layer.limit : std::min(count.least_limit, layer.limit);
  count.most_limit = first ? layer.limit : std::max(count.most_limit, layer.limit);
  count.drawn += layer.discs.size();
  count.thinned += layer.thinned;
  for (const StarDisc& d : layer.discs) {
    count.faintest_drawn =
        count.any_drawn ? std::max(count.faintest_drawn, d.star->magnitude) : d.star->magnitude;
    count.any_drawn = true;
  }
}

std::optional<double> faintest_magnitude(const Table& table) {
  std::optional<double> faintest;
  for (const TableRow& r : table.rows) {
    if (r.full && r.magnitude && (!faintest || *r.magnitude > *faintest)) faintest = r.magnitude;
  }
  return faintest;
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
  const std::string name = options.title        ? *options.title
                           : table.name.empty() ? "(no name)"
                                                : printable(title_name(table.name));
  // The title and the subtitle shrink to the width of the chart where they are longer.
  const double title_width = kTextWidth;
  // The site of a topocentric table stands right of the name, which then
  // shrinks to the room left of it.
  const std::string site =
      table.site ? "topocentric: seen from " + site_text(*table.site) : std::string();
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

}  // namespace mpeph::chart
