/*
 * Computes the Sun's motion for a list of dates once, in the constructor, and keeps it sorted by
 * TT instant. Both lookups then go through one binary search and change nothing. An instant not
 * held gives nullopt, so the caller must be ready to compute it.
 */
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
    // Lookups compare doubles exactly, so this conversion must give the very value a row later
    // asks with.
    const double jd_tt = model.dates_in_ut() ? time::tt_of(time::UtInstant{jd}).jd : jd;
    // A place whose computation fails is not held: the row computes it and
    // reports the failure as the program does.
    checked::clear_float_flags();
    // One flag test covers both velocities, so a date is held with both or not at all.
    try {
      const astro::SolarMotion sun = astro::solar_motion(jd_tt);
      const astro::SolarMotion main = astro::solar_motion(jd_tt, astro::SolarVelocity::main_terms);
      if (std::fetestexcept(checked::kFailureFlags) == 0) {
        places_.push_back(Held{jd_tt, sun, main.velocity});
      }
    } catch (const ends::RunEnd&) {
    }
  }
  // The binary search in held_at relies on this order.
  std::sort(places_.begin(), places_.end(),
            [](const Held& a, const Held& b) { return a.jd_tt < b.jd_tt; });
}

const SharedSuns::Held* SharedSuns::held_at(double jd_tt) const {
  const auto found = std::lower_bound(places_.begin(), places_.end(), jd_tt,
                                      [](const Held& place, double t) { return place.jd_tt < t; });
  // With 10.0 and 20.0 held, 15.0 finds 20.0 and is refused; 25.0 finds the end.
  if (found == places_.end() || found->jd_tt != jd_tt) return nullptr;
  return &*found;
}

std::optional<astro::Vector3> SharedSuns::at(double jd_tt) const {
  const Held* held = held_at(jd_tt);
  if (held == nullptr) return std::nullopt;
  return held->full.position;
}

std::optional<astro::SolarMotion> SharedSuns::motion_at(double jd_tt,
                                                        astro::SolarVelocity velocity) const {
  const Held* held = held_at(jd_tt);
  if (held == nullptr) return std::nullopt;
  // Either kind gets the full position; only the velocity differs.
  if (velocity == astro::SolarVelocity::full) return held->full;
  return astro::SolarMotion{held->full.position, held->main_terms_velocity};
}

}  // namespace mpeph::python
