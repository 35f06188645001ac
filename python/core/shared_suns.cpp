#include "shared_suns.h"

#include <algorithm>
#include <cfenv>

#include "astro/solar.h"
#include "checked/checked_math.h"
#include "ends/run_end.h"
#include "time/delta_t.h"

namespace mpeph::python {

SharedSuns::SharedSuns(const std::vector<double>& dates, const rows::RowModel& model) {
  for (const double jd : dates) {
    const double jd_tt = model.dates_in_ut() ? time::tt_of(time::UtInstant{jd}).jd : jd;
    // A place whose computation fails is not held: the row computes it and
    // reports the failure as the program does.
    checked::clear_float_flags();
    try {
      const astro::SolarMotion sun = astro::solar_motion(jd_tt);
      if (std::fetestexcept(checked::kFailureFlags) == 0) places_.emplace_back(jd_tt, sun);
    } catch (const ends::RunEnd&) {
    }
  }
  std::sort(places_.begin(), places_.end(),
            [](const auto& a, const auto& b) { return a.first < b.first; });
}

std::optional<astro::Vector3> SharedSuns::at(double jd_tt) const {
  const std::optional<astro::SolarMotion> held = motion_at(jd_tt);
  if (!held) return std::nullopt;
  return held->position;
}

std::optional<astro::SolarMotion> SharedSuns::motion_at(double jd_tt) const {
  const auto found = std::lower_bound(places_.begin(), places_.end(), jd_tt,
                                      [](const auto& place, double t) { return place.first < t; });
  if (found == places_.end() || found->first != jd_tt) return std::nullopt;
  return found->second;
}

}  // namespace mpeph::python
