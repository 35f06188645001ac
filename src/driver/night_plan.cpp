/*
 * Finds the night that follows a date's local noon at a site and lays the table's rows over it,
 * returning an error text when there is no night to table.
 */
#include "driver/night_plan.h"

#include <cmath>

#include "time/calendar.h"

namespace mpeph::driver {
namespace {

// 0h of 10000 January 1: no row may fall on or after it.
const double kEndOfCalendar = time::calendar_to_jd(10000, 1, 1.0);

}  // namespace

std::optional<std::string> plan_night(const sky::Site& site, const sky::Atmosphere& air,
                                      double step, NightRequest& request, TableSpan& span) {
  const std::string named = "--night " + request.date_text + ": ";
  const double noon = sky::local_mean_noon(request.day_start, site.longitude_deg);
  if (noon + 2.0 >= kEndOfCalendar) {
    return named + "the night would end after 9999-12-31, the last date of the calendar";
  }
  // Must be set before the search below, which takes it as the altitude of sunset and sunrise.
  request.sun_horizon_deg = -(sky::horizon_refraction_deg(air) + sky::kSunSemidiameterDeg);
  request.night = sky::night_after(sky::sun_altitude_at(site), noon, request.sun_horizon_deg,
                                   sky::twilight_altitude_deg(request.twilight));
  if (request.night.kind == sky::Night::Kind::polar_day) {
    return named +
           "no night at this site: the Sun does not set between the local noons of that "
           "date and the next (polar day)";
  }
  const sky::Night& night = request.night;
  // Sunset at 19:36 with a 10-minute step is 117.6 steps after 0h, so the first row is step 118,
  // 19:40. If that falls after the night's end, the sunset becomes the row.
  const double first_step = std::ceil((night.start - request.day_start) / step);
  double first = request.day_start + first_step * step;
  if (first > night.end) first = night.start;
  span = TableSpan{first, night.end, step, DateRule::multiples_of_step};
  return std::nullopt;
}

}  // namespace mpeph::driver
