#include "astro/observer.h"

#include <cmath>

#include "astro/constants.h"
#include "astro/newcomb_precession.h"
#include "time/delta_t.h"

namespace mpeph::astro {
namespace {

constexpr double kWgs84EquatorialRadius = 6378137.0;  // metres
constexpr double kWgs84Flattening = 1.0 / 298.257223563;
constexpr double kMetresPerAu = 149597870700.0;

// GMST at 0h UT1 (Aoki et al. 1982), seconds, with T in Julian centuries of
// UT1 from J2000.0: 24110.54841 + 8640184.812866 T + 0.093104 T^2
// - 6.2e-6 T^3.  The Julian Date's noon origin takes half a day off the
// constant, and the day's fraction is added at the rate of mean solar time.
constexpr double kGmstConstant = 24110.54841 - time::kSecondsPerDay / 2.0;
constexpr double kGmstRate = 8640184.812866;
constexpr double kGmstSquare = 0.093104;
constexpr double kGmstCube = -6.2e-6;

}  // namespace

Vector3 site_earth_fixed(const Site& site) {
  const double phi = site.latitude_deg * kDegree;
  const double lambda = site.longitude_deg * kDegree;
  const double sp = std::sin(phi);
  const double cp = std::cos(phi);
  const double w = (1.0 - kWgs84Flattening) * (1.0 - kWgs84Flattening);
  // The radii of curvature in the prime vertical: to the axis and to the
  // equator's plane.
  const double to_axis = kWgs84EquatorialRadius / std::sqrt(cp * cp + w * sp * sp);
  const double to_plane = w * to_axis;
  const double r = (to_axis + site.height_m) * cp;
  return Vector3{r * std::cos(lambda) / kMetresPerAu, r * std::sin(lambda) / kMetresPerAu,
                 (to_plane + site.height_m) * sp / kMetresPerAu};
}

double gmst_1982(time::UtInstant ut) {
  const double jd_ut = ut.jd;
  const double t = (jd_ut - kJdJ2000) / kDaysPerJulianCentury;
  const double day_fraction = std::fmod(jd_ut, 1.0);
  const double seconds = (kGmstConstant + (kGmstRate + (kGmstSquare + kGmstCube * t) * t) * t) +
                         time::kSecondsPerDay * day_fraction;
  const double turn = 2.0 * kPi;
  double angle = std::fmod(seconds * (turn / time::kSecondsPerDay), turn);
  if (angle < 0.0) angle = angle + turn;
  return angle;
}

namespace {

// The Earth-fixed vector turned by the sidereal time of ut: the axes of date.
Vector3 turned_by_sidereal_time(const Vector3& e, time::UtInstant ut) {
  const double theta = gmst_1982(ut);
  const double c = std::cos(theta);
  const double s = std::sin(theta);
  return Vector3{e.x * c - e.y * s, e.x * s + e.y * c, e.z};
}

}  // namespace

Vector3 observer_position_1950(const Vector3& site_earth_fixed, time::UtInstant ut,
                               time::TtInstant tt) {
  return precess_to_1950(tt.jd, turned_by_sidereal_time(site_earth_fixed, ut));
}

ObserverMotion observer_motion_1950(const Vector3& site_earth_fixed, time::UtInstant ut,
                                    time::TtInstant tt) {
  // The sidereal time's rate, radians per day of UT: the derivative of the
  // seconds of gmst_1982.
  const double t = (ut.jd - kJdJ2000) / kDaysPerJulianCentury;
  const double seconds_per_day =
      (kGmstRate + (2.0 * kGmstSquare + 3.0 * kGmstCube * t) * t) / kDaysPerJulianCentury +
      time::kSecondsPerDay;
  const double rate = seconds_per_day * (2.0 * kPi / time::kSecondsPerDay);
  const Vector3 of_date = turned_by_sidereal_time(site_earth_fixed, ut);
  const Vector3 velocity_of_date{-of_date.y * rate, of_date.x * rate, 0.0};
  return ObserverMotion{precess_to_1950(tt.jd, of_date), precess_to_1950(tt.jd, velocity_of_date)};
}

}  // namespace mpeph::astro
