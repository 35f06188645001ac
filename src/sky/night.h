// The night at a site: when the Sun sets and rises, when it is dark enough,
// and when a body rises, culminates and sets.
//
// Computes: the moments a function of time (an altitude, an hour angle)
// crosses a level, found by sampling it at a fixed step and refining each
// change of sign by bisection to 0.01 s; the spans where it stays above a
// level, and their common parts.  A crossing and its return within one step
// of the sampling (a body grazing the horizon for a few minutes) can be
// missed: the steps the callers take are 5 minutes for the Sun, 10 for a
// body.  The night's searches share what they sample: an instant's Sun (or
// the object's place, driver/night_rows.h) is computed once.
// The night that begins on a date at a site runs from the first setting of
// the Sun after the local mean noon of that date (UT 12h minus the east
// longitude) to its next rising; without a setting within a day it is a
// polar day (the Sun stays up) or a polar night (it stays down: then the
// night is the day from that noon to the next).
// Rising and setting follow the almanacs (Meeus, Astronomical Algorithms,
// 2nd ed., ch. 15-16): a body rises when its unrefracted altitude is the
// horizon's refraction below 0 (34' at 1010 hPa and 10 C, scaled by
// P/1010 * 283/(273 + T); 0 without air), the Sun when its centre is also
// its semidiameter (16') lower.
// Units: Julian Dates (UT) and degrees.
#pragma once

#include <functional>
#include <optional>
#include <vector>

#include "sky/sky.h"

namespace mpeph::sky {

// A quantity as a function of the UT Julian Date.
using FunctionOfTime = std::function<double(double jd_ut)>;

struct Crossing {
  double jd_ut = 0.0;
  bool upward = false;  // from below the level to above it
};

// The span from start to end, Julian Dates.
struct Interval {
  double start = 0.0;
  double end = 0.0;
};

inline constexpr double kCrossingToleranceDays = 0.01 / 86400.0;
inline constexpr double kSunScanDays = 5.0 / 1440.0;
inline constexpr double kBodyScanDays = 10.0 / 1440.0;
inline constexpr double kSunSemidiameterDeg = 16.0 / 60.0;

// The crossings of `level` by f within [start, end], in time order; f is
// sampled at start, every scan days and at end.
std::vector<Crossing> crossings(const FunctionOfTime& f, double level, double start, double end,
                                double scan);

// f, each instant's value computed once: a search that samples an instant
// again (a second search on the same grid) takes the value found before.
FunctionOfTime remembered(FunctionOfTime f);

// The spans within [start, end] where f is at or above `level`, in order.
std::vector<Interval> spans_above(const FunctionOfTime& f, double level, double start, double end,
                                  double scan);

// The parts common to two ordered lists of spans.
std::vector<Interval> common_spans(const std::vector<Interval>& a, const std::vector<Interval>& b);

// The upper culminations within [start, end]: where the hour angle (hours)
// passes 0 going from east to west.
std::vector<double> transits(const FunctionOfTime& hour_angle_hours, double start, double end,
                             double scan);

// The refraction at the horizon that the almanacs take, degrees: 0 without
// air.
double horizon_refraction_deg(const Atmosphere& air);

// The local mean noon of the calendar day that begins at the Julian Date
// day_start (0h UT), for a site at east longitude longitude_deg.
double local_mean_noon(double day_start, double longitude_deg);

// The twilights: the Sun's altitude below which the sky counts as dark.
enum class Twilight { civil, nautical, astronomical };
double twilight_altitude_deg(Twilight twilight);  // -6, -12, -18

struct Night {
  enum class Kind { ordinary, polar_night, polar_day };
  Kind kind = Kind::ordinary;
  double noon = 0.0;           // the local mean noon the night follows, UT
  double start = 0.0;          // the sunset (a polar night: that noon)
  double end = 0.0;            // the sunrise (the next noon when the Sun does not rise before it)
  bool sun_rises = true;       // whether end is a sunrise
  std::vector<Interval> dark;  // the Sun below the twilight's altitude
};

// The night after the local mean noon `noon`, from the Sun's unrefracted
// altitude: it sets and rises at sun_horizon_deg, it is dark below
// twilight_deg.
Night night_after(const FunctionOfTime& sun_altitude, double noon, double sun_horizon_deg,
                  double twilight_deg);

// The Sun's unrefracted altitude at the site as a function of UT, its TT
// from the program's Delta T.
FunctionOfTime sun_altitude_at(const Site& site);

}  // namespace mpeph::sky
