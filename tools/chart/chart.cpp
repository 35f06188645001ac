/*
 * Settles what a chart shows and in which frame, and passes the drawing itself to draw_finder or
 * draw_panels. The frame, the star limit and the caps follow from the table and the options
 * without any star data, so they can be had before a star file is read. The remaining functions
 * make the words and magnitudes that go with the table's rows.
 */
#include "chart/chart.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <optional>

#include "chart/finder.h"
#include "chart/panels.h"
#include "chart/sky_layers.h"

namespace mpeph::chart {

// The epoch is midway between the first and last rows: 2451545.0 and 2451565.0 give 2451555.0. The
// table must have at least one row.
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
  // East longitudes above 180 are shown as west: 289.5 becomes -70.5 and prints as 70.5 W. The
  // letter carries the sign, so the number is printed without it.
  const double east = site.longitude_deg > 180.0 ? site.longitude_deg - 360.0 : site.longitude_deg;
  char height[32];
  std::snprintf(height, sizeof height, "%.6g m", site.height_m);
  return degrees(site.latitude_deg, "N", "S") + ", " + degrees(east, "E", "W") + ", " + height;
}

std::string title_name(std::string_view name) {
  const auto digits = [](std::string_view s) {
    return !s.empty() &&
           std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
  };
  const auto unpadded = [](std::string_view s) {
    while (s.size() > 1 && s.front() == '0') s.remove_prefix(1);
    return std::string(s);
  };
  // A bare number goes in parentheses: "00433" becomes "(433)".
  if (digits(name)) {
    std::string shown(1, '(');  // (piece by piece: GCC 12 warns wrongly of "(" + a string)
    shown += unpadded(name);
    return shown + ')';
  }
  // A number ending in P or D loses its zeros but gets no parentheses: "0001P" becomes "1P". Other
  // names pass unchanged.
  if (name.size() > 1 && (name.back() == 'P' || name.back() == 'D') &&
      digits(name.substr(0, name.size() - 1))) {
    return unpadded(name.substr(0, name.size() - 1)) + name.back();
  }
  return std::string(name);
}

std::optional<double> magnitude_at(const Table& table, std::size_t row, bool& interpolated) {
  interpolated = false;
  const TableRow& r = table.rows[row];
  // A full row answers for itself, even when it holds no magnitude; just the other rows are
  // interpolated, and `row` must be within the table.
  if (r.full) return r.magnitude;
  if (row == 0 || row + 1 >= table.rows.size()) return std::nullopt;
  const TableRow& before = table.rows[row - 1];
  const TableRow& after = table.rows[row + 1];
  // Written as a negation, the date test refuses a NaN as well as equal dates, which would divide
  // by zero below.
  if (!before.full || !after.full || !before.magnitude || !after.magnitude ||
      !(after.jd > before.jd)) {
    return std::nullopt;
  }
  interpolated = true;
  // With neighbours at days 10 and 20 and the row at 12.5, t is 0.25; magnitudes 8.0 and 8.4 then
  // give 8.1.
  const double t = (r.jd - before.jd) / (after.jd - before.jd);
  return *before.magnitude + t * (*after.magnitude - *before.magnitude);
}

double star_limit(const Table& table, std::optional<double> asked) {
  // A limit that was asked for is taken as it is, without the clamp below.
  if (asked) return *asked;
  std::optional<double> faintest;
  for (const TableRow& r : table.rows) {
    if (r.full && r.magnitude && (!faintest || *r.magnitude > *faintest)) faintest = r.magnitude;
  }
  if (!faintest) return kCatalogueLimit;
  // The default reaches one magnitude fainter than the faintest row, within the two fixed bounds.
  return std::clamp(*faintest + 1.0, kLeastDefaultLimit, kCatalogueLimit);
}

namespace {

// One place for each row in the same order, so a row number also indexes this list.
std::vector<SkyPlace> places_of(const Table& table) {
  std::vector<SkyPlace> places;
  places.reserve(table.rows.size());
  for (const TableRow& row : table.rows) {
    places.push_back(place_from_hours_degrees(row.ra_hours, row.dec_degrees));
  }
  return places;
}

// A finder row outside the table counts as none, and the panels are drawn instead. drawn_caps and
// draw_chart both ask here, so the caps belong to the view that is drawn.
bool finder_view(const Table& table, const ChartOptions& options) {
  return options.finder_row && *options.finder_row < table.rows.size();
}

}  // namespace

std::vector<SkyCap> drawn_caps(const Table& table, const ChartOptions& options) {
  const std::vector<SkyPlace> places = places_of(table);
  const std::vector<Frame> frames =
      finder_view(table, options)
          ? std::vector<Frame>{finder_frame(places[*options.finder_row], options.field_degrees)}
          : panel_frames(places);
  std::vector<SkyCap> caps;
  for (const Frame& f : frames) caps.push_back({f.centre, drawn_radius(f)});
  return caps;
}

Chart draw_chart(const Table& table, const StarData& stars, const ChartOptions& options) {
  const std::vector<SkyPlace> places = places_of(table);
  if (finder_view(table, options)) {
    return draw_finder(table, stars, options, places);
  }
  return draw_panels(table, stars, options, places);
}

}  // namespace mpeph::chart
