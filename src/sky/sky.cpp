/*
 * Builds the state of one instant once, then answers questions about directions from it. sky_at
 * fills a SkyAt in a fixed order, since each ERFA result feeds the next: Earth's motion, the
 * precession-nutation matrix, the CIO, then the star-independent parameters, from which the
 * observer, Sun and Moon vectors are read back. The place functions first turn an ICRS vector into
 * CIRS angles, then either shift the origin of right ascension or go on to the horizon. object_sky
 * combines them for one object.
 */
#include "sky/sky.h"

#include <algorithm>
#include <cmath>

#include "sky/airmass.h"

namespace mpeph::sky {
namespace {

constexpr double kSeaLevelPressureHpa = 1013.25;
constexpr double kSeaLevelTemperatureK = 288.15;
constexpr double kCelsiusZeroK = 273.15;
constexpr double kLapseRatePerMetre = 0.0065;
constexpr double kTropopauseM = 11000.0;
constexpr double kScaleMetresPerKelvin = 29.3;

// ERFA's own angle constants (full double precision).
constexpr double kHoursPerRadian = 12.0 / ERFA_DPI;
constexpr double kDegreesPerRadian = ERFA_DR2D;

Vector3 from_array(const double p[3]) { return Vector3{p[0], p[1], p[2]}; }

double length(const Vector3& v) { return std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z); }

double dot(const Vector3& a, const Vector3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

Vector3 minus(const Vector3& a, const Vector3& b) {
  return Vector3{a.x - b.x, a.y - b.y, a.z - b.z};
}

// The CIRS place of an astrometric direction: light deflection, aberration,
// the bias-precession-nutation of the parameters.
void cirs_of(const eraASTROM& astrom, const Vector3& icrs, double& ri, double& di) {
  double p[3] = {icrs.x, icrs.y, icrs.z};
  double rc = 0.0;
  double dc = 0.0;
  // Only the direction survives here, so vectors in AU and unit vectors give the same place.
  eraC2s(p, &rc, &dc);
  eraASTROM parameters = astrom;  // eraAtciqz takes them by pointer
  eraAtciqz(rc, dc, &parameters, &ri, &di);
}

}  // namespace

Atmosphere standard_atmosphere(double height_m) {
  // The clamp serves the temperature alone; the pressure keeps falling above 11 km. At 5000 m the
  // temperature is 288.15 - 32.5 - 273.15 = -17.5 C and the pressure about 560 hPa.
  const double h = std::clamp(height_m, 0.0, kTropopauseM);
  Atmosphere air;
  air.temperature_c = kSeaLevelTemperatureK - kLapseRatePerMetre * h - kCelsiusZeroK;
  air.pressure_hpa =
      kSeaLevelPressureHpa *
      std::exp(-std::max(height_m, 0.0) / (kScaleMetresPerKelvin * kSeaLevelTemperatureK));
  return air;
}

SkyAt sky_at(const Site* site, const Atmosphere& air, Instant instant) {
  const double tt1 = instant.jd_tt;
  const double tt2 = 0.0;
  double ehpv[2][3];
  double ebpv[2][3];
  eraEpv00(tt1, tt2, ehpv, ebpv);
  double rnpb[3][3];
  eraPnm06a(tt1, tt2, rnpb);
  double x = 0.0;
  double y = 0.0;
  eraBpn2xy(rnpb, &x, &y);
  const double s = eraS06(tt1, tt2, x, y);

  SkyAt sky;
  sky.equation_of_origins = eraEors(rnpb, s);
  if (site) {
    sky.has_site = true;
    const double theta = eraEra00(instant.jd_ut, 0.0);
    const double sp = eraSp00(tt1, tt2);
    double refa = 0.0;
    double refb = 0.0;
    // Without pressure both refraction constants stay zero, and the observed altitude equals the
    // unrefracted one.
    if (air.pressure_hpa > 0.0) {
      eraRefco(air.pressure_hpa, air.temperature_c, air.relative_humidity, air.wavelength_um, &refa,
               &refb);
    }
    const double elong = site->longitude_deg * ERFA_DD2R;
    const double phi = site->latitude_deg * ERFA_DD2R;
    eraApco(tt1, tt2, ebpv, ehpv[0], x, y, s, theta, elong, phi, site->height_m, 0.0, 0.0, sp, refa,
            refb, &sky.astrom);
    sky.unrefracted = sky.astrom;
    sky.unrefracted.refa = 0.0;
    sky.unrefracted.refb = 0.0;
  } else {
    // eraApci leaves the site-dependent parameters at their zero initial values, so this result
    // must not reach horizontal_place.
    eraApci(tt1, tt2, ebpv, ehpv[0], x, y, s, &sky.astrom);
    sky.unrefracted = sky.astrom;
  }
  // Both positions are barycentric, so the difference is the observer's offset from the Earth's
  // centre, zero without a site.
  sky.observer_gcrs = minus(from_array(sky.astrom.eb), from_array(ebpv[0]));
  const Vector3 heliocentric = from_array(sky.astrom.eh);
  // eh is the unit vector from the Sun to the observer and em their distance; the product,
  // reversed, points to the Sun.
  sky.sun_from_observer = Vector3{-heliocentric.x * sky.astrom.em, -heliocentric.y * sky.astrom.em,
                                  -heliocentric.z * sky.astrom.em};
  double moon[2][3];
  eraMoon98(tt1, tt2, moon);
  // Taking off the observer's offset puts the Moon's parallax, up to about a degree, into the
  // direction.
  sky.moon_from_observer = minus(from_array(moon[0]), sky.observer_gcrs);
  return sky;
}

ApparentPlace apparent_place(const SkyAt& sky, const Vector3& icrs) {
  double ri = 0.0;
  double di = 0.0;
  cirs_of(sky.astrom, icrs, ri, di);
  ApparentPlace place;
  // eraAnp brings the difference into 0 to 2 pi: -0.1 rad becomes 6.183 rad, or 23.62 hours.
  place.ra_hours = eraAnp(ri - sky.equation_of_origins) * kHoursPerRadian;
  place.dec_degrees = di * kDegreesPerRadian;
  return place;
}

Horizontal horizontal_place(const SkyAt& sky, const Vector3& icrs) {
  double ri = 0.0;
  double di = 0.0;
  cirs_of(sky.astrom, icrs, ri, di);
  double aob = 0.0;
  double zob = 0.0;
  double hob = 0.0;
  double dob = 0.0;
  double rob = 0.0;
  eraASTROM refracted = sky.astrom;
  eraAtioq(ri, di, &refracted, &aob, &zob, &hob, &dob, &rob);
  Horizontal place;
  place.altitude_deg = 90.0 - zob * kDegreesPerRadian;
  place.azimuth_deg = aob * kDegreesPerRadian;
  // This second call overwrites all five outputs, so the refracted altitude and the azimuth are
  // stored before it and the hour angle is taken after it.
  eraASTROM plain = sky.unrefracted;
  eraAtioq(ri, di, &plain, &aob, &zob, &hob, &dob, &rob);
  place.unrefracted_altitude_deg = 90.0 - zob * kDegreesPerRadian;
  place.hour_angle_hours = eraAnpm(hob) * kHoursPerRadian;
  return place;
}

double separation_deg(const Vector3& a, const Vector3& b) {
  double pa[3] = {a.x, a.y, a.z};
  double pb[3] = {b.x, b.y, b.z};
  return eraSepp(pa, pb) * kDegreesPerRadian;
}

double moon_illuminated_fraction(const SkyAt& sky) {
  // The observer cancels out, leaving the Sun as seen from the Moon. Sun and observer in the same
  // direction give 1, at right angles 0.5, opposite 0.
  const Vector3 to_sun = minus(sky.sun_from_observer, sky.moon_from_observer);
  const Vector3 to_observer{-sky.moon_from_observer.x, -sky.moon_from_observer.y,
                            -sky.moon_from_observer.z};
  const double cos_phase = dot(to_sun, to_observer) / (length(to_sun) * length(to_observer));
  return (1.0 + cos_phase) / 2.0;
}

ObjectSky object_sky(const SkyAt& sky, const Vector3& icrs) {
  ObjectSky seen;
  seen.object = horizontal_place(sky, icrs);
  seen.airmass = airmass_kasten_young(seen.object.altitude_deg);
  seen.sun_altitude_deg = horizontal_place(sky, sky.sun_from_observer).altitude_deg;
  seen.moon_altitude_deg = horizontal_place(sky, sky.moon_from_observer).altitude_deg;
  seen.moon_distance_deg = separation_deg(icrs, sky.moon_from_observer);
  seen.moon_illuminated = moon_illuminated_fraction(sky);
  return seen;
}

Vector3 icrs_from_j2000(const Vector3& mean_j2000) {
  double rb[3][3];
  double rp[3][3];
  double rbp[3][3];
  eraBp06(ERFA_DJ00, 0.0, rb, rp, rbp);
  double p[3] = {mean_j2000.x, mean_j2000.y, mean_j2000.z};
  double q[3];
  // rb turns GCRS into mean J2000 axes; being a rotation, its transpose undoes it.
  eraTrxp(rb, p, q);
  return from_array(q);
}

}  // namespace mpeph::sky
