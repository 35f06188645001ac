// What a night's table says after its rows: the Sun's setting and rising,
// the dark span, the object's rising, transit and setting, and when it is
// high enough in a dark sky.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "driver/night_plan.h"
#include "sky/night.h"
#include "sky/sky.h"

namespace mpeph::driver {

// The object over the day from the night's local noon to the next.
struct NightEvents {
  std::vector<sky::Crossing> horizon;     // its risings and settings, in time order
  std::vector<double> transits;           // its upper culminations
  std::vector<double> transit_altitudes;  // observed, degrees
  bool above_all_day = false;             // no crossing, above the horizon
  std::vector<sky::Interval> usable;      // above the least altitude, the sky dark
};

// The object's sky as functions of UT: its unrefracted and observed
// altitude and its hour angle.
struct ObjectSky {
  sky::FunctionOfTime unrefracted_altitude;
  sky::FunctionOfTime altitude;
  sky::FunctionOfTime hour_angle_hours;
};

// The events of the object in the night of the request; a body rises and
// sets when its unrefracted altitude is minus horizon_refraction_deg.
NightEvents night_events(const NightRequest& request, const ObjectSky& object,
                         double horizon_refraction_deg);

// The lines, for the object named `name`, at the site.
std::vector<std::string> night_lines(const NightRequest& request, const NightEvents& events,
                                     const sky::Site& site, std::string_view name);

// The site in words: "28.7606 N, 17.8816 W, 2326 m".
std::string site_words(const sky::Site& site);

}  // namespace mpeph::driver
