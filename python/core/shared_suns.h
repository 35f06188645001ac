// The Sun's places that the objects of a batch share: every object of a
// table has the same dates, so the Sun at each instant a row asks for (the
// table date, and the dates either side that give the motion) is computed
// once for all of them.
#pragma once

#include <optional>
#include <utility>
#include <vector>

#include "astro/vector3.h"
#include "rows/row_model.h"

namespace mpeph::python {

class SharedSuns final : public rows::SunPlaces {
 public:
  // The Sun at the instants of TT that rows of these table dates ask for
  // under the model, with the motion's step of objects 0.001 AU or more
  // away (rows/full_row.h).  Read only once made: threads may share it.
  SharedSuns(const std::vector<double>& dates, const rows::RowModel& model);
  std::optional<astro::Vector3> at(double jd_tt) const override;

 private:
  std::vector<std::pair<double, astro::Vector3>> places_;  // sorted by instant
};

}  // namespace mpeph::python
