/*
 * Turns a row's geometric place to the ICRS once and gives it to both the apparent place and the
 * site's sky, which share one sky state; without sky_axes the row stays empty.
 */
#include "rows/row_sky.h"

#include "astro/rotation.h"

namespace mpeph::rows {

RowSky row_sky(const RowModel& model, double jd_ut, double jd_tt,
               const astro::Vector3& object_1950) {
  RowSky row;
  if (!model.sky_axes || (!model.site && !model.apparent)) return row;
  const sky::SkyAt at =
      sky::sky_at(model.site ? &*model.site : nullptr, model.air, sky::Instant{jd_ut, jd_tt});
  const astro::Vector3 icrs = sky::icrs_from_j2000(astro::rotate(*model.sky_axes, object_1950));
  if (model.apparent) row.apparent = sky::apparent_place(at, icrs);
  if (at.has_site) row.at_site = sky::object_sky(at, icrs);
  return row;
}

}  // namespace mpeph::rows
