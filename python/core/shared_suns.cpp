#include "shared_suns.h"

#include <algorithm>
#include <cfenv>

#include "astro/solar.h"
#include "checked/checked_math.h"
#include "ends/run_end.h"
#include "rows/full_row.h"
#include "time/delta_t.h"

namespace mpeph::python {

namespace {

// The dates of the places of a row's motion, in multiples of its step.
constexpr double kMotionSteps[] = {-2.0, -1.0, 0.0, 1.0, 2.0};
// An object this far away, or farther, has the longest step.
constexpr double kFarDelta = 1.0;

}  // namespace

SharedSuns::SharedSuns(const std::vector<double>& dates, const rows::RowModel& model) {
  const double h = rows::rate_step_days(kFarDelta);
  for (const double date : dates) {
    for (const double k : kMotionSteps) {
      // The instants as the row forms them, jd - 2h to jd + 2h: h is a power
      // of two, so each product and sum is the row's own to the last bit.
      const double jd = date + k * h;
      const double jd_tt = model.dates_in_ut() ? time::tt_of(time::UtInstant{jd}).jd : jd;
      // A place whose computation fails is not held: the row computes it
      // and reports the failure as the program does.
      checked::clear_float_flags();
      try {
        const astro::Vector3 sun = astro::solar_position(jd_tt);
        if (std::fetestexcept(checked::kFailureFlags) == 0) places_.emplace_back(jd_tt, sun);
      } catch (const ends::RunEnd&) {
      }
    }
  }
  std::sort(places_.begin(), places_.end(),
            [](const auto& a, const auto& b) { return a.first < b.first; });
}

std::optional<astro::Vector3> SharedSuns::at(double jd_tt) const {
  const auto found = std::lower_bound(places_.begin(), places_.end(), jd_tt,
                                      [](const auto& place, double t) { return place.first < t; });
  if (found == places_.end() || found->first != jd_tt) return std::nullopt;
  return found->second;
}

}  // namespace mpeph::python
