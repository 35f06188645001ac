/*
 * Holds the constant table that defines the columns of the rows for programs and picks from it
 * those that a given table shows. Each entry pairs a key and its description with a condition on
 * the RowModel and a function that reads one value out of a finished FullRow, so nothing is
 * computed here. The condition is tested once per table against the model, not per row: a value
 * missing from a single row gives an empty cell, and the column stays. The order of the entries is
 * the order of the output.
 */
#include "rows/columns.h"

#include <array>

namespace mpeph::rows {
namespace {

using Value = std::optional<double>;

// The TT and UT pairs read the same field, r.jd, because it is already in the table's own time
// scale; only the key and the condition differ, and no table has both pairs. The name and event
// entries have a null function, since their cells are text, so a caller must look at the kind
// before calling value. The site entries test r.sky first, as it is empty on a row computed
// without a site; airmass is passed on as it is, being optional itself. A new entry placed among
// the existing ones shifts the columns after it for readers that go by position.
constexpr auto kColumns = std::to_array<Column>({
    {key::kName, ColumnKind::name, Shown::always,
     "the object's name or designation, as in the table", nullptr},
    {"date_tt", ColumnKind::date, Shown::ephemeris_time,
     "the table date in ephemeris time (TT), YYYY-MM-DDTHH:MM:SS.sss (Julian calendar before "
     "1582-10-15)",
     [](const FullRow& r) -> Value { return r.jd; }},
    {key::kJdTt, ColumnKind::number, Shown::ephemeris_time, "the same date, Julian Date (TT)",
     [](const FullRow& r) -> Value { return r.jd; }},
    {"date_ut", ColumnKind::date, Shown::universal_time,
     "the table date in Universal Time, YYYY-MM-DDTHH:MM:SS.sss (Julian calendar before "
     "1582-10-15)",
     [](const FullRow& r) -> Value { return r.jd; }},
    {key::kJdUt, ColumnKind::number, Shown::universal_time, "the same date, Julian Date (UT)",
     [](const FullRow& r) -> Value { return r.jd; }},
    {key::kRa, ColumnKind::number, Shown::always, "right ascension, degrees (0 to 360)",
     [](const FullRow& r) -> Value { return r.ra_deg; }},
    {key::kDec, ColumnKind::number, Shown::always, "declination, degrees",
     [](const FullRow& r) -> Value { return r.dec_deg; }},
    {key::kEquinox, ColumnKind::number, Shown::always,
     "the mean equator and equinox of the places: 1950 (B1950.0) or 2000 (J2000.0)",
     [](const FullRow& r) -> Value { return r.equinox; }},
    {key::kDelta, ColumnKind::number, Shown::always, "distance from the Earth (Delta), AU",
     [](const FullRow& r) -> Value { return r.delta_au; }},
    {"delta_km", ColumnKind::number, Shown::always, "the same distance, km",
     [](const FullRow& r) -> Value { return r.delta_km; }},
    {key::kR, ColumnKind::number, Shown::always, "distance from the Sun, AU",
     [](const FullRow& r) -> Value { return r.r_au; }},
    {key::kElongation, ColumnKind::number, Shown::always, "elongation from the Sun, degrees",
     [](const FullRow& r) -> Value { return r.elongation_deg; }},
    {key::kPhase, ColumnKind::number, Shown::always, "phase angle Sun-object-Earth, degrees",
     [](const FullRow& r) -> Value { return r.phase_deg; }},
    {key::kMagnitude, ColumnKind::number, Shown::always,
     "visual magnitude V; empty (null) where the magnitude law gives none",
     [](const FullRow& r) -> Value { return r.v_mag; }},
    {"ra_rate_arcsec_min", ColumnKind::number, Shown::always,
     "motion in right ascension times cos(declination), arcseconds per minute",
     [](const FullRow& r) -> Value { return r.ra_rate_arcsec_min; }},
    {"dec_rate_arcsec_min", ColumnKind::number, Shown::always,
     "motion in declination, arcseconds per minute",
     [](const FullRow& r) -> Value { return r.dec_rate_arcsec_min; }},
    {"rate_arcsec_min", ColumnKind::number, Shown::always,
     "the rate of the motion on the sky, arcseconds per minute",
     [](const FullRow& r) -> Value { return r.rate_arcsec_min; }},
    {"pa_deg", ColumnKind::number, Shown::always,
     "position angle of the motion, degrees from north through east; empty (null) without "
     "motion",
     [](const FullRow& r) -> Value { return r.pa_deg; }},
    {"altitude_deg", ColumnKind::number, Shown::site,
     "altitude above the site's horizon, degrees, refracted (observed)",
     [](const FullRow& r) -> Value { return r.sky ? Value(r.sky->object.altitude_deg) : Value(); }},
    {"azimuth_deg", ColumnKind::number, Shown::site, "azimuth, degrees from north through east",
     [](const FullRow& r) -> Value { return r.sky ? Value(r.sky->object.azimuth_deg) : Value(); }},
    {"hour_angle_h", ColumnKind::number, Shown::site,
     "local apparent hour angle, hours, -12 to 12, west positive",
     [](const FullRow& r)
         -> Value { return r.sky ? Value(r.sky->object.hour_angle_hours) : Value(); }},
    {"airmass", ColumnKind::number, Shown::site,
     "air mass (Kasten & Young 1989); empty (null) below the horizon",
     [](const FullRow& r) -> Value { return r.sky ? r.sky->airmass : Value(); }},
    {"sun_altitude_deg", ColumnKind::number, Shown::site, "the Sun's altitude, degrees",
     [](const FullRow& r) -> Value { return r.sky ? Value(r.sky->sun_altitude_deg) : Value(); }},
    {"moon_altitude_deg", ColumnKind::number, Shown::site, "the Moon's altitude, degrees",
     [](const FullRow& r) -> Value { return r.sky ? Value(r.sky->moon_altitude_deg) : Value(); }},
    {"moon_distance_deg", ColumnKind::number, Shown::site,
     "the Moon's angular distance from the object, degrees",
     [](const FullRow& r) -> Value { return r.sky ? Value(r.sky->moon_distance_deg) : Value(); }},
    {"moon_illuminated", ColumnKind::number, Shown::site,
     "the illuminated fraction of the Moon's disk, 0 to 1",
     [](const FullRow& r) -> Value { return r.sky ? Value(r.sky->moon_illuminated) : Value(); }},
    {key::kRaApparent, ColumnKind::number, Shown::apparent,
     "apparent right ascension, true equator and equinox of the date, degrees (0 to 360)",
     [](const FullRow& r) -> Value { return r.ra_apparent_deg; }},
    {key::kDecApparent, ColumnKind::number, Shown::apparent,
     "apparent declination, true equator and equinox of the date, degrees",
     [](const FullRow& r) -> Value { return r.dec_apparent_deg; }},
    {key::kEvent, ColumnKind::event, Shown::night,
     "the night's event at the row's instant (sunset, dark_start, rise, transit, set, "
     "well_placed_start, well_placed_end, dark_end, sunrise); empty (null) on the rows of the "
     "table's dates",
     nullptr},
});

// Tells whether a table under this model has the columns of one condition. The conditions are
// independent except for the two time scales, of which exactly one holds for any model.
bool shown_under(Shown shown, const RowModel& model) {
  switch (shown) {
    case Shown::always:
      return true;
    case Shown::ephemeris_time:
      return !model.dates_in_ut();
    case Shown::universal_time:
      // A site alone is enough here, even with universal_time false, because dates_in_ut() also
      // looks at site_fixed. The site columns therefore always come with the UT pair.
      return model.dates_in_ut();
    case Shown::site:
      // Tests site_fixed, the vector, and not the separate member site.
      return model.site_fixed.has_value();
    case Shown::apparent:
      return model.apparent;
    case Shown::night:
      return model.night_events;
  }
  // Reached only by a value that is none of the enumerators. The switch has no default, so a
  // compiler that warns about unhandled enumerators can point out a new one; without its own case,
  // its columns would be left out of every table.
  return false;
}

}  // namespace

// The span views static storage and stays valid for the whole run. It holds both time scale pairs,
// so it is not the column list of any one table.
std::span<const Column> all_columns() { return kColumns; }

// Filters the table in one pass, which keeps its order. The default model gives 16 columns: 14
// shown always and the TT pair. With only a site set it gives 24: the same 14, the UT pair and the
// 8 of the sky.
std::vector<Column> columns_for(const RowModel& model) {
  std::vector<Column> columns;
  for (const Column& column : kColumns) {
    // Copying a Column is cheap and safe to keep: its texts are views of string literals and its
    // function is a plain pointer, so the result does not depend on the model afterwards.
    if (shown_under(column.shown, model)) columns.push_back(column);
  }
  return columns;
}

}  // namespace mpeph::rows
