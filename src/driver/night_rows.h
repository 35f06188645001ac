// The night's events in the rows for programs: each event of the lines after
// a night's printed table (the Sun's setting and rising, the dark span, the
// object's rising, transit and setting, the span it is well placed) becomes
// a complete row at its instant, named in the rows' event column, among the
// rows of the table's dates in time order.  The instants are the printed
// lines' own, in full precision (found to 0.01 s, sky/night.h).
#pragma once

#include <cstddef>
#include <limits>
#include <span>
#include <string_view>
#include <vector>

#include "astro/orbit.h"
#include "driver/night_lines.h"
#include "driver/night_plan.h"
#include "driver/observables.h"
#include "driver/table_dates.h"
#include "ends/interrupt.h"
#include "sky/sky.h"

namespace mpeph::driver {

// The names of the events, as the event column gives them.
namespace event {
inline constexpr std::string_view kSunset = "sunset";
inline constexpr std::string_view kSunrise = "sunrise";
inline constexpr std::string_view kDarkStart = "dark_start";
inline constexpr std::string_view kDarkEnd = "dark_end";
inline constexpr std::string_view kRise = "rise";
inline constexpr std::string_view kTransit = "transit";
inline constexpr std::string_view kSet = "set";
inline constexpr std::string_view kWellPlacedStart = "well_placed_start";
inline constexpr std::string_view kWellPlacedEnd = "well_placed_end";
}  // namespace event

// The object's events in the night of the request, as the printed lines
// name them (night_events), its sky from the model (which has the site):
// the place of each instant the searches sample computed once.
NightEvents object_night_events(const NightRequest& request, const sky::Atmosphere& air,
                                const astro::OrbitGeometry& orbit, const RowModel& model,
                                ends::Interrupt* interrupt);

// One event: its UT instant and its name.
struct NightInstant {
  double jd_ut = 0.0;
  std::string_view event;
};

// The events the printed lines show, in time order: the Sun's setting (not
// in a polar night) and rising (where it rises before the next local noon),
// the start and end of each dark span, the object's risings, settings and
// transits from local noon to noon, and the start and end of each span it is
// above the least altitude in the dark.  A polar night, an object that never
// rises or never sets, a night never dark or an object never well placed
// gives no instant of that kind.
std::vector<NightInstant> night_instants(const NightRequest& request, const NightEvents& events);

// Calls row(jd, event) for each date of the table of `span` (event empty)
// and each instant of `events` (in time order), together in time order; an
// event at the instant of a table date follows that date's row.
template <typename Row>
void for_each_row_instant(const TableSpan& span, std::span<const NightInstant> events, Row row) {
  std::size_t next = 0;
  const auto events_before = [&](double jd) {
    for (; next < events.size() && events[next].jd_ut < jd; ++next) {
      row(events[next].jd_ut, events[next].event);
    }
  };
  for_each_table_date(span, [&](double date, std::size_t /*row_number*/) {
    events_before(date);
    row(date, std::string_view());
  });
  events_before(std::numeric_limits<double>::infinity());
}

}  // namespace mpeph::driver
