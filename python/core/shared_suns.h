// The Sun's places that the objects of a batch share: every object of a
// table has the same dates, so the Sun and its velocity at each table date
// (what a row of two-body motion asks for) are computed once for all of
// them.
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
  std::optional<astro::SolarMotion> motion_at(double jd_tt) const override;

 private:
  std::vector<std::pair<double, astro::SolarMotion>> places_;  // sorted by instant
};

}  // namespace mpeph::python
