// The complete row of a table date, in full precision: every value of the
// printed row on every row (the printed table leaves the distances, angles
// and V out of every second row), right ascension and declination in degrees,
// and the motion on the sky.  What the CSV and JSON rows (row_text.h) and
// programs that call the library take.
//
// Units and frames: degrees, AU (and km), arcseconds per minute of the
// table's time scale; right ascension and declination geometric (light time
// included, no aberration, no nutation) in the mean equator and equinox of
// the model (1950.0, or J2000.0); the position angle of the motion counted
// from north through east, 0 to 360 degrees.  Under apparent places the row
// also carries the apparent place of the true equator and equinox of its
// date (row_sky.h), beside the mean place, which the motion stays of (the
// two move apart by the aberration's slow change, well under 0.001"/min).
//
// The motion: the derivative of the observed direction with respect to the
// table date.  For an object of two-body motion seen from the Earth of the
// Sun's theory it is formed from the velocities of the row's own place
// (astro::observed_velocity): the object's on its conic at the light
// instant, the Earth's from the derivative of the Sun's theory
// (astro::solar_motion; for an object whose perihelion keeps it 0.2 AU or
// more from the Earth, its main terms, within 0.002"/min), the site's from
// the Earth's rotation, with the light time's own rate; no further place is
// computed.  Left out, as a few
// parts in 1e8 of the rate: the change of Delta T under UT dates, the
// precession's turning of the site.  An object that brings an Earth of its
// own (an integrated motion with the planets' theory) takes the difference
// of its places computed exactly as the row's own (the same light-time
// iteration, Sun and observer) a step h either side of the date: from 0.1 AU
// on the two places either side (an error of the second order in h), nearer
// the Earth the places one and two steps either side (the difference of five
// points, an error of the fourth order; so too within 0.1 AU of the Sun).
// The step is 0.01 day from 0.001 AU on and 10 days per AU of Delta below,
// and near the Sun no more than 0.05 of the time r^1.5 / k in which the
// heliocentric direction turns a radian (a sungrazer at 0.0056 AU moves
// 0.3 AU a day), taken down to a power of two (so that the dates either
// side are exact).  Two errors bound it: the
// difference's own, which grows as the motion's time scale Delta / v
// shrinks, and the noise of the places (the light time's settling moves a
// distant object's place by up to 0.002" where the number of passes
// changes; near the Earth the place of a Julian Date near 2.46e6, resolved
// to 40 microseconds, wavers by about 0.003" at 0.0003 AU).  With this step
// both stay below 0.002"/min, through the 2029 approach of Apophis at
// 0.00026 AU as for a main-belt asteroid, and the two ways agree to that.
// The rate in right ascension is d(alpha)/dt times cos(delta): the motion
// along the small circle of the declination, in arcseconds of a great
// circle.
#pragma once

#include <optional>
#include <string_view>

#include "astro/orbit.h"
#include "elements/element_record.h"
#include "ends/interrupt.h"
#include "rows/row_model.h"
#include "sky/sky.h"

namespace mpeph::rows {

struct FullRow {
  double jd = 0.0;              // the table date, Julian Date in the table's time scale
  double jd_et = 0.0;           // the same instant in ephemeris time (TT): jd, or jd + Delta T
  double ra_deg = 0.0;          // right ascension, 0 <= ra < 360
  double dec_deg = 0.0;         // declination, -90..90
  double equinox = 1950.0;      // of the places: 1950 (B1950.0) or 2000 (J2000.0)
  double delta_au = 0.0;        // distance from the observer (the Earth's centre without a site)
  double delta_km = 0.0;        // the same in km (1 AU = 149597870.7 km)
  double r_au = 0.0;            // distance from the Sun
  double elongation_deg = 0.0;  // angle Sun-observer-object, 0..180
  double phase_deg = 0.0;       // angle Sun-object-observer, 0..180
  std::optional<double> v_mag;  // V; none where the magnitude law gives no value
  double ra_rate_arcsec_min = 0.0;   // d(alpha)/dt cos(delta), "/min
  double dec_rate_arcsec_min = 0.0;  // d(delta)/dt, "/min
  double rate_arcsec_min = 0.0;      // the motion's rate on the sky, "/min
  std::optional<double> pa_deg;      // its position angle, 0 <= pa < 360; none without motion
  // Under a site, the sky there (sky/sky.h); nothing without a site.
  std::optional<sky::ObjectSky> sky;
  // Under apparent places, the place of the true equator and equinox of the
  // row's date (sky::apparent_place), degrees; nothing otherwise.
  std::optional<double> ra_apparent_deg;  // 0 <= ra < 360
  std::optional<double> dec_apparent_deg;
  // The night's event at the row's instant (driver/night_rows.h: "rise",
  // "transit", ...); empty for a row of a table date.
  std::string_view event;
};

// The step either side of the table date of the difference that gives the
// motion of an object with an Earth of its own, days, for an object at
// delta AU from the observer and r AU from the Sun (see above).
double rate_step_days(double delta_au, double r_au);

// The row of table date jd (in the model's time scale) of the object.
// Clears the floating-point failure flags at its start and checks them: any
// arithmetic failure of the place, the distances, the angles or the motion
// throws ends::RunEnd with the arithmetic report, as the printed row does;
// V alone, where its law fails (the (H, G) law's sum at a phase angle near
// 180 degrees), is left out instead.  A signal that asks the run to end is
// noticed inside the light-time passes.
FullRow full_row(double jd, const RowObject& object, const RowModel& model);

// The object of two-body motion on `orbit`, H and G from `elements`; it
// refers to `orbit`, which must outlive it.
RowObject two_body_object(const elements::OrbitElements& elements,
                          const astro::OrbitGeometry& orbit, ends::Interrupt* interrupt = nullptr);

}  // namespace mpeph::rows
