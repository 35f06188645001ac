// The night a table of --night covers: found from the site and the date
// before any file is opened, so that a night that cannot be is refused
// like any other wrong argument.
#pragma once

#include <optional>
#include <string>

#include "driver/dialogue.h"
#include "sky/night.h"
#include "sky/sky.h"

namespace mpeph::driver {

inline constexpr double kDefaultMinAltitudeDeg = 30.0;
inline constexpr double kNightStepDays = 10.0 / 1440.0;

struct NightRequest {
  double day_start = 0.0;  // 0h UT of the date the night begins on
  std::string date_text;   // that date as the command line gave it
  double min_altitude_deg = kDefaultMinAltitudeDeg;
  sky::Twilight twilight = sky::Twilight::nautical;
  // Found by plan_night:
  double sun_horizon_deg = 0.0;  // the Sun's centre at its rising and setting
  sky::Night night;
};

// Finds the night of the request at the site and the table's span over it:
// rows at the multiples of step (counted from 0h UT of the date) from the
// sunset to the sunrise, or the one row of the sunset when the night is
// shorter than a step.  The error line when there is no night to table: a
// polar day, or a night that would end after 9999-12-31.
std::optional<std::string> plan_night(const sky::Site& site, const sky::Atmosphere& air,
                                      double step, NightRequest& request, TableSpan& span);

}  // namespace mpeph::driver
