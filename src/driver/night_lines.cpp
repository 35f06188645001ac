/*
 * Finds what one object does between a local noon and the next, and words it together with the
 * Sun's night. night_events searches the object's altitude and hour angle as functions of time;
 * night_lines searches nothing and turns those events and the stored night into sentences. Both
 * read request.night, so plan_night must have filled it before either is called.
 */
#include "driver/night_lines.h"

#include <cmath>

#include "table/sky_columns.h"

namespace mpeph::driver {
namespace {

using table::clock_time;
using table::fixed_text;

constexpr double kMinutesPerDay = 1440.0;

std::string degrees(double x) { return fixed_text(x, 1) + " deg"; }

// A length of time as "5 h 30 min" (to the minute).
std::string duration_words(double days) {
  // Rounding the whole length before splitting it carries a full hour over: 59.7 minutes give 1 h
  // 0 min, not 0 h 60 min.
  const auto minutes = static_cast<long>(std::round(days * kMinutesPerDay));
  return std::to_string(minutes / 60) + " h " + std::to_string(minutes % 60) + " min";
}

// The minute a moment is shown at, counted from the Julian Date's origin.
double shown_minute(double jd) { return std::round(jd * kMinutesPerDay); }

// The spans "19:36 to 06:20" and their length, counted from the minutes
// shown.
std::string spans_words(const std::vector<sky::Interval>& spans) {
  std::string words;
  double minutes = 0.0;
  for (const sky::Interval& span : spans) {
    if (!words.empty()) words += ", ";
    words += clock_time(span.start) + " to " + clock_time(span.end);
    // A span from 19:36:20 to 19:38:40 counts as 19:39 less 19:36, 3 minutes, though it lasts 2
    // min 20 s; otherwise the sum could disagree with the clock times beside it.
    minutes += shown_minute(span.end) - shown_minute(span.start);
  }
  return words + " (" + duration_words(minutes / kMinutesPerDay) + ")";
}

std::string twilight_name(sky::Twilight twilight) {
  switch (twilight) {
    case sky::Twilight::civil:
      return "civil";
    case sky::Twilight::nautical:
      return "nautical";
    case sky::Twilight::astronomical:
      return "astronomical";
  }
  return "nautical";
}

// Local mean time minus UT, "UT + 1 h 11 min" or "UT - 0 h 05 min".
std::string local_time_words(double longitude_deg) {
  // fmod keeps the sign, and the fold below takes 342.1184 to -17.8816, which is -72 minutes or
  // "UT - 1 h 12 min". A remainder below -180 stays as it is.
  double east = std::fmod(longitude_deg, 360.0);
  if (east > 180.0) east -= 360.0;
  const auto minutes = static_cast<long>(std::round(east / 360.0 * kMinutesPerDay));
  const long size = std::labs(minutes);
  return std::string(minutes < 0 ? "UT - " : "UT + ") + std::to_string(size / 60) + " h " +
         std::to_string(size % 60) + " min";
}

// A name that is empty or all spaces becomes "the object", which keeps a subject in the line.
std::string trimmed(std::string_view text) {
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  return std::string(text.empty() ? std::string_view("the object") : text);
}

}  // namespace

NightEvents night_events(const NightRequest& request, const ObjectSky& object,
                         double horizon_refraction_deg) {
  const double noon = request.night.noon;
  const double next_noon = noon + 1.0;
  NightEvents events;
  events.horizon = sky::crossings(object.unrefracted_altitude, -horizon_refraction_deg, noon,
                                  next_noon, sky::kBodyScanDays);
  // Without a crossing the altitude keeps to one side of the horizon, so its value at noon settles
  // the whole day. The flag is also false when there are crossings, so it tells something only
  // while horizon is empty.
  events.above_all_day =
      events.horizon.empty() && object.unrefracted_altitude(noon) >= -horizon_refraction_deg;
  events.transits = sky::transits(object.hour_angle_hours, noon, next_noon, sky::kBodyScanDays);
  for (const double t : events.transits) events.transit_altitudes.push_back(object.altitude(t));
  // The observed altitude is used here, unlike in the search for the horizon. A body high from
  // 21:00 to 02:00 with a dark span of 20:00 to 01:00 is usable from 21:00 to 01:00.
  const std::vector<sky::Interval> high =
      sky::spans_above(object.altitude, request.min_altitude_deg, request.night.start,
                       request.night.end, sky::kBodyScanDays);
  events.usable = sky::common_spans(high, request.night.dark);
  return events;
}

std::string site_words(const sky::Site& site) {
  double east = std::fmod(site.longitude_deg, 360.0);
  if (east > 180.0) east -= 360.0;
  return fixed_text(std::fabs(site.latitude_deg), 4) + (site.latitude_deg < 0.0 ? " S, " : " N, ") +
         fixed_text(std::fabs(east), 4) + (east < 0.0 ? " W, " : " E, ") +
         fixed_text(site.height_m, 0) + " m";
}

std::vector<std::string> night_lines(const NightRequest& request, const NightEvents& events,
                                     const sky::Site& site, std::string_view name) {
  const sky::Night& night = request.night;
  const std::string object = trimmed(name);
  const double twilight = sky::twilight_altitude_deg(request.twilight);
  std::vector<std::string> lines;
  lines.push_back("Night of " + request.date_text + " at " + site_words(site) +
                  "; times UT, local mean time " + local_time_words(site.longitude_deg));
  // The polar night is tested first because its start is no sunset; in the other nights the end is
  // a sunrise only when sun_rises is set.
  if (night.kind == sky::Night::Kind::polar_night) {
    lines.push_back("Polar night: the Sun does not rise between the local noons of " +
                    request.date_text + " and the next day");
  } else if (night.sun_rises) {
    lines.push_back("The Sun sets at " + clock_time(night.start) + " and rises at " +
                    clock_time(night.end));
  } else {
    lines.push_back("The Sun sets at " + clock_time(night.start) +
                    " and does not rise before the next local noon");
  }
  const std::string dark =
      "the Sun below " + degrees(twilight) + " (" + twilight_name(request.twilight) + " twilight)";
  lines.push_back(night.dark.empty() ? "No dark sky: the Sun stays above " + degrees(twilight) +
                                           " (" + twilight_name(request.twilight) + " twilight)"
                                     : "Dark, " + dark + ": " + spans_words(night.dark));
  std::string motion;
  for (const sky::Crossing& c : events.horizon) {
    if (!motion.empty()) motion += ", ";
    motion += (c.upward ? "rises at " : "sets at ") + clock_time(c.jd_ut);
  }
  if (events.horizon.empty()) {
    motion = events.above_all_day ? "does not set: above the horizon from noon to noon"
                                  : "does not rise: below the horizon from noon to noon";
  }
  // The crossings or the sentence above have given motion some text by now, so the leading
  // semicolon follows words. night_events stored one altitude per transit in the same order, hence
  // the shared index.
  for (std::size_t k = 0; k < events.transits.size(); ++k) {
    motion += "; transits at " + clock_time(events.transits[k]) + ", altitude " +
              degrees(events.transit_altitudes[k]);
  }
  lines.push_back(object + " " + motion);
  const std::string usable = "Above " + degrees(request.min_altitude_deg) + " with " + dark + ": ";
  lines.push_back(usable +
                  (events.usable.empty() ? std::string("never") : spans_words(events.usable)));
  return lines;
}

}  // namespace mpeph::driver
