// The observer's sky: where a direction stands above a site's horizon at one
// instant, with the Sun and the Moon of that instant.
//
// Computes: from an astrometric direction (ICRS, as seen from the observer,
// light time included) the apparent place of the true equator and equinox of
// date, and at a site the observed altitude, azimuth (north through east)
// and local hour angle; the Sun's and the Moon's vectors from the observer.
// Nothing of it is written again here: the chain is ERFA's, the routines that
// eraAtco13 is made of (ERFA 2.0, the free edition of the IAU's SOFA):
//   - the Earth's barycentric and heliocentric motion, eraEpv00;
//   - precession-nutation IAU 2006/2000A, eraPnm06a, with eraBpn2xy and
//     eraS06 for the CIO; the equation of the origins, eraEors;
//   - the Earth's rotation angle, eraEra00 (IAU 2000), and eraSp00;
//   - the observer's position and velocity (WGS84), the light deflection by
//     the Sun and the annual and diurnal aberration: eraApco, eraAtciqz;
//   - refraction, eraRefco (A tan z + B tan^3 z) applied by eraAtioq;
//   - the Moon, eraMoon98 (Meeus 1998, after the ELP-2000/82 series of
//     Chapront-Touze and Chapront), geocentric, good to some 10".
// Polar motion is taken as zero; the dates are UT (taken as UT1) and TT,
// TT being also taken as TDB (at most 1.7 ms apart).
// Units: degrees, hours, AU; hPa and degrees Celsius for the air.
// Refraction: ERFA's formula holds to about 5 degrees above the horizon;
// below 3 degrees eraAtioq rolls it off, so that the observed altitude of a
// body on the horizon is too low by some 20'.  Rising and setting therefore
// take the almanacs' horizon instead (night.h), not this observed altitude.
#pragma once

#include <erfa.h>
#include <erfam.h>

#include <optional>

#include "astro/observer.h"
#include "astro/vector3.h"

namespace mpeph::sky {

using astro::Site;
using astro::Vector3;

// The air that refracts: pressure (0 for no refraction), temperature,
// relative humidity (0..1) and the wavelength of the light (micrometres).
struct Atmosphere {
  double pressure_hpa = 0.0;
  double temperature_c = 0.0;
  double relative_humidity = 0.0;
  double wavelength_um = 0.55;  // visual light
};

// The limits of a physical atmosphere at a site.
inline constexpr double kMaxPressureHpa = 1200.0;  // above any sea-level record (1084 hPa)
inline constexpr double kMinTemperatureC = -100.0;
inline constexpr double kMaxTemperatureC = 60.0;

// The dry standard atmosphere at a height above sea level: the ISO/ICAO
// standard's 15 C at sea level falling by 6.5 C per km, the pressure
// 1013.25 hPa exp(-h / (29.3 m/K * 288.15 K)) (the estimate eraRefco's notes
// give).  Below 0 m taken as at 0 m; above 11 km the temperature stays at
// -56.5 C.
Atmosphere standard_atmosphere(double height_m);

// The instant: UT (taken as UT1) and TT Julian Dates.
struct Instant {
  double jd_ut = 0.0;
  double jd_tt = 0.0;
};

// Everything about one instant that does not depend on the direction
// looked at: ERFA's star-independent parameters (with and without the
// refraction), the equation of the origins, and the Sun and Moon seen from
// the observer.  Without a site the observer is the Earth's centre: then
// only the apparent place is defined.
struct SkyAt {
  eraASTROM astrom{};                // eraApco (site) or eraApci (the Earth's centre)
  eraASTROM unrefracted{};           // the same without refraction
  double equation_of_origins = 0.0;  // radians, ERA - GST
  bool has_site = false;
  Vector3 observer_gcrs;      // the observer from the Earth's centre, AU (GCRS)
  Vector3 sun_from_observer;  // AU, GCRS axes, geometric
  Vector3 moon_from_observer;
};

// The sky of an instant at a site (or the Earth's centre, site null).
SkyAt sky_at(const Site* site, const Atmosphere& air, Instant instant);

// The apparent place: of the true equator and equinox of date.
struct ApparentPlace {
  double ra_hours = 0.0;  // 0..24
  double dec_degrees = 0.0;
};

// Where a direction stands at the site.
struct Horizontal {
  double altitude_deg = 0.0;      // observed: refracted
  double azimuth_deg = 0.0;       // north through east, 0..360
  double hour_angle_hours = 0.0;  // local apparent hour angle, -12..12, without refraction
  double unrefracted_altitude_deg = 0.0;
};

// The apparent place of an astrometric direction (ICRS, any length).
ApparentPlace apparent_place(const SkyAt& sky, const Vector3& icrs);

// The place of an astrometric direction above the site's horizon.  The sky
// must be of a site.
Horizontal horizontal_place(const SkyAt& sky, const Vector3& icrs);

// The angle between two directions, degrees (0..180).
double separation_deg(const Vector3& a, const Vector3& b);

// The illuminated fraction of the Moon's disk seen from the observer,
// (1 + cos i) / 2 with i the Moon's phase angle (Sun-Moon-observer).
double moon_illuminated_fraction(const SkyAt& sky);

// What a row shows of the sky at the site for the object at the
// astrometric direction icrs: its place, its air mass (Kasten & Young,
// airmass.h), the Sun's and the Moon's observed altitudes, the Moon's
// distance from it and its illuminated fraction.  The sky must be of a site.
struct ObjectSky {
  Horizontal object;
  std::optional<double> airmass;  // nothing below the horizon
  double sun_altitude_deg = 0.0;
  double moon_altitude_deg = 0.0;
  double moon_distance_deg = 0.0;
  double moon_illuminated = 0.0;
};
ObjectSky object_sky(const SkyAt& sky, const Vector3& icrs);

// A direction of the mean equator and equinox of J2000.0 in the ICRS: the
// frame bias (eraBp06), some 0.02".
Vector3 icrs_from_j2000(const Vector3& mean_j2000);

}  // namespace mpeph::sky
