// The Sun's places that the objects of a batch share: every object of a
// table has the same dates, so the Sun and its velocity (of either kind,
// astro::SolarVelocity) at each table date, what a row of two-body motion
// asks for, are computed once for all of them.
#pragma once

#include <optional>
#include <utility>
#include <vector>

#include "astro/vector3.h"
#include "rows/row_model.h"

namespace mpeph::python {

class SharedSuns final : public rows::SunPlaces {
 public:
  // The Sun at the instants of TT of these table dates under the model.
  // Read only once made: threads may share it.
  SharedSuns(const std::vector<double>& dates, const rows::RowModel& model);
  std::optional<astro::Vector3> at(double jd_tt) const override;
  std::optional<astro::SolarMotion> motion_at(double jd_tt,
                                              astro::SolarVelocity velocity) const override;

 private:
  struct Held {
    double jd_tt;
    astro::SolarMotion full;
    astro::Vector3 main_terms_velocity;
  };
  const Held* held_at(double jd_tt) const;
  std::vector<Held> places_;  // sorted by instant
};

}  // namespace mpeph::python
