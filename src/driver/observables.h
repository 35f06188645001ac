// The observables of one table date.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>

#include "astro/geocentric.h"
#include "astro/rotation.h"
#include "astro/vector3.h"
#include "driver/perturbed_motion.h"
#include "elements/element_record.h"
#include "ends/interrupt.h"
#include "rows/full_row.h"
#include "rows/row_model.h"
#include "sky/sky.h"
#include "table/ephemeris_row.h"
#include "table/sky_columns.h"
#include "time/calendar.h"

namespace mpeph::driver {

// The printable row from the geocentric place, the Sun's geocentric vector,
// the calendar date of the table date and the two numbers of the object's
// magnitude law (H and G, or a comet's M1 and n: astro/magnitude.h): the
// elongation and phase angle, V, and the place and the date made ready for
// printing (table/print_preparation.h).
// A plain operation that fails (a zero distance divides by zero) only raises
// the floating-point flags; the caller clears them before and checks them
// after.  The checked functions (root, logarithm, arc tangent, the phase
// term) throw ends::RunEnd at once, reporting a plain failure raised
// earlier first.
table::EphemerisRow observables_from_place(const astro::GeocentricPlace& place,
                                           const astro::Vector3& sun,
                                           const time::CalendarDate& date, double abs_magnitude,
                                           double slope);

// What the options change in the computation of every row: the model of the
// rows (rows/row_model.h), and the planets' motion under --perturbed.
struct RowModel : rows::RowModel {
  RowModel() = default;
  // The model of the rows, with two-body motion.
  RowModel(const rows::RowModel& rows) : rows::RowModel(rows) {}  // NOLINT: a widening
  // The object and the Earth moved with the planets instead of the orbit's
  // two-body motion and the classic Sun.
  std::shared_ptr<PerturbedMotion> perturbed;
  bool classic() const { return rows::RowModel::classic() && !perturbed; }
};

// The row of table date jd for the object (orbit: its T, P, Q, q, e; the
// elements for its magnitude law).  Clears the floating-point failure flags at its
// start and checks them at its end: any arithmetic failure of the row throws
// ends::RunEnd with the arithmetic report.  A signal that asks the run to end
// (interrupt) is noticed inside the light-time passes and Kepler's equation.
table::EphemerisRow compute_observables(double jd, const elements::OrbitElements& elements,
                                        const astro::OrbitGeometry& orbit,
                                        ends::Interrupt* interrupt = nullptr);

// The same row under a model: jd is the table date in the model's time scale
// (the row prints it); the Sun and the object are taken at its ephemeris
// time; distances, elongation and phase angle are those seen from the
// observer (the Earth's centre without a site), the light time that to the
// observer; right ascension and declination are referred to the model's
// equinox.  The classic model gives exactly the row above.
table::EphemerisRow compute_observables(double jd, const elements::OrbitElements& elements,
                                        const astro::OrbitGeometry& orbit, const RowModel& model,
                                        ends::Interrupt* interrupt = nullptr);

// The same row, and under a site its sky (sky_at_site; left empty without a
// site).  With apparent places the row's right ascension and declination are
// those of the true equator and equinox of date (ERFA, sky.h).
table::EphemerisRow compute_observables(double jd, const elements::OrbitElements& elements,
                                        const astro::OrbitGeometry& orbit, const RowModel& model,
                                        ends::Interrupt* interrupt,
                                        std::optional<table::SkyValues>& sky_at_site);

// The object of the complete rows (rows/full_row.h) under the model: two-body
// motion on `orbit`, or under --perturbed the object and the Earth of the
// model's integrated motion, exactly as the printed row takes them (the
// places either side of a date that give the motion come from the same
// integration).  It refers to `orbit`, which must outlive it.
rows::RowObject row_object(const elements::OrbitElements& elements,
                           const astro::OrbitGeometry& orbit, const RowModel& model,
                           ends::Interrupt* interrupt = nullptr);

// The object's place above the site's horizon at the UT date jd_ut (the
// model must have a site).
sky::Horizontal object_horizontal(double jd_ut, const astro::OrbitGeometry& orbit,
                                  const RowModel& model, ends::Interrupt* interrupt = nullptr);

}  // namespace mpeph::driver
