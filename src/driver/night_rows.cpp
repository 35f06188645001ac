#include "driver/night_rows.h"

#include <algorithm>
#include <unordered_map>

#include "sky/night.h"

namespace mpeph::driver {

NightEvents object_night_events(const NightRequest& request, const sky::Atmosphere& air,
                                const astro::OrbitGeometry& orbit, const RowModel& model,
                                ends::Interrupt* interrupt) {
  // The searches for the rising and setting, the transits and the span well
  // placed sample the same instants and the same place three ways: each
  // instant's place is computed once.
  std::unordered_map<double, sky::Horizontal> seen;
  const auto at = [&](double jd) -> const sky::Horizontal& {
    const auto found = seen.find(jd);
    if (found != seen.end()) return found->second;
    return seen.emplace(jd, object_horizontal(jd, orbit, model, interrupt)).first->second;
  };
  const ObjectSky object{
      [&](double jd) { return at(jd).unrefracted_altitude_deg; },
      [&](double jd) { return at(jd).altitude_deg; },
      [&](double jd) { return at(jd).hour_angle_hours; },
  };
  return night_events(request, object, sky::horizon_refraction_deg(air));
}

std::vector<NightInstant> night_instants(const NightRequest& request, const NightEvents& events) {
  const sky::Night& night = request.night;
  std::vector<NightInstant> instants;
  const auto spans = [&instants](const std::vector<sky::Interval>& spans, std::string_view start,
                                 std::string_view end) {
    for (const sky::Interval& span : spans) {
      instants.push_back({span.start, start});
      instants.push_back({span.end, end});
    }
  };
  if (night.kind != sky::Night::Kind::polar_night) {
    instants.push_back({night.start, event::kSunset});
    if (night.sun_rises) instants.push_back({night.end, event::kSunrise});
  }
  spans(night.dark, event::kDarkStart, event::kDarkEnd);
  for (const sky::Crossing& c : events.horizon) {
    instants.push_back({c.jd_ut, c.upward ? event::kRise : event::kSet});
  }
  for (const double t : events.transits) instants.push_back({t, event::kTransit});
  spans(events.usable, event::kWellPlacedStart, event::kWellPlacedEnd);
  // In time order; events of one instant in the order above (the sunset
  // before the dark, the start of a span before its end).
  std::stable_sort(instants.begin(), instants.end(),
                   [](const NightInstant& a, const NightInstant& b) { return a.jd_ut < b.jd_ut; });
  return instants;
}

}  // namespace mpeph::driver
