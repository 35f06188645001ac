/*
 * Finds a night's events by sampling a function of time on a grid and bisecting each change of
 * sign. spans_above turns the crossings into intervals, and transits keeps the upward ones.
 * night_after chains the searches, each starting from the result before it: the sunset after noon,
 * the sunrise after that sunset, then the dark spans between them, with one memo of the Sun's
 * altitude under all three.
 */
#include "sky/night.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <unordered_map>
#include <utility>

#include "time/delta_t.h"

namespace mpeph::sky {
namespace {

constexpr double kHorizonRefractionDeg = 34.0 / 60.0;
constexpr double kReferencePressureHpa = 1010.0;
constexpr double kReferenceTemperatureK = 283.0;
constexpr double kCelsiusZeroK = 273.0;
constexpr double kDegreesPerHour = 15.0;

// The moment within [a, b] where f - level changes sign (fa: f(a) - level).
double refine(const FunctionOfTime& f, double level, double a, double b, double fa) {
  // A 5-minute step takes 15 halvings: 300 s / 32768 is about 0.009 s, below the tolerance.
  while (b - a > kCrossingToleranceDays) {
    const double middle = a + (b - a) / 2.0;
    const double fm = f(middle) - level;
    // Zero counts as above the level, as in the scan, so the change of sign stays between a and b.
    if ((fm >= 0.0) == (fa >= 0.0)) {
      a = middle;
      fa = fm;
    } else {
      b = middle;
    }
  }
  return a + (b - a) / 2.0;
}

// The crossings in time order, up to the first whose direction is `stop_at`
// (all of them without one).
std::vector<Crossing> scan_crossings(const FunctionOfTime& f, double level, double start,
                                     double end, double scan, std::optional<bool> stop_at) {
  std::vector<Crossing> found;
  double a = start;
  double fa = f(a) - level;
  for (long k = 1; a < end; ++k) {
    // Each instant is computed from start, not summed up, so a second scan from the same start
    // asks for identical doubles and finds them in the memo. The last step is cut to end.
    const double b = std::min(start + static_cast<double>(k) * scan, end);
    const double fb = f(b) - level;
    if ((fa >= 0.0) != (fb >= 0.0)) {
      found.push_back({refine(f, level, a, b, fa), fb >= 0.0});
      // An empty stop_at equals neither direction, so the scan then runs to end.
      if (stop_at == found.back().upward) break;
    }
    a = b;
    fa = fb;
  }
  return found;
}

}  // namespace

std::vector<Crossing> crossings(const FunctionOfTime& f, double level, double start, double end,
                                double scan) {
  return scan_crossings(f, level, start, end, scan, std::nullopt);
}

FunctionOfTime remembered(FunctionOfTime f) {
  // Copies of the returned function share this table, which keeps an entry for each distinct
  // instant.
  auto seen = std::make_shared<std::unordered_map<double, double>>();
  return [f = std::move(f), seen](double jd) {
    const auto [at, added] = seen->try_emplace(jd, 0.0);
    if (added) {
      try {
        at->second = f(jd);
      } catch (...) {
        // Left in place, the 0.0 placeholder would pass for a computed value at the next call.
        seen->erase(at);
        throw;
      }
    }
    return at->second;
  };
}

std::vector<Interval> spans_above(const FunctionOfTime& f, double level, double start, double end,
                                  double scan) {
  std::vector<Interval> spans;
  const bool above_at_start = f(start) >= level;
  // A function already above the level has no upward crossing to open its first span, so start
  // opens it.
  std::optional<double> open = above_at_start ? std::optional<double>(start) : std::nullopt;
  for (const Crossing& c : crossings(f, level, start, end, scan)) {
    if (c.upward) {
      open = c.jd_ut;
    } else if (open) {
      spans.push_back({*open, c.jd_ut});
      open.reset();
    }
  }
  if (open) spans.push_back({*open, end});
  return spans;
}

std::vector<Interval> common_spans(const std::vector<Interval>& a, const std::vector<Interval>& b) {
  std::vector<Interval> common;
  std::size_t i = 0;
  std::size_t j = 0;
  while (i < a.size() && j < b.size()) {
    const double start = std::max(a[i].start, b[j].start);
    const double end = std::min(a[i].end, b[j].end);
    if (start < end) common.push_back({start, end});
    // The span that ends first is used up; the other may still meet the next one. [0, 10] with [1,
    // 3] and [5, 12] gives [1, 3] and [5, 10].
    if (a[i].end < b[j].end) {
      ++i;
    } else {
      ++j;
    }
  }
  return common;
}

std::vector<double> transits(const FunctionOfTime& hour_angle_hours, double start, double end,
                             double scan) {
  // sin(H) rises through 0 at the upper culmination only (at the lower one
  // it falls).
  const FunctionOfTime sine = [&hour_angle_hours](double jd) {
    // The sine is continuous where the hour angle wraps by 24 h, a jump that a search on the angle
    // itself would take for a crossing.
    return std::sin(hour_angle_hours(jd) * kDegreesPerHour * ERFA_DD2R);
  };
  std::vector<double> found;
  for (const Crossing& c : crossings(sine, 0.0, start, end, scan)) {
    if (c.upward) found.push_back(c.jd_ut);
  }
  return found;
}

double horizon_refraction_deg(const Atmosphere& air) {
  if (!(air.pressure_hpa > 0.0)) return 0.0;
  return kHorizonRefractionDeg * (air.pressure_hpa / kReferencePressureHpa) *
         (kReferenceTemperatureK / (kCelsiusZeroK + air.temperature_c));
}

double local_mean_noon(double day_start, double longitude_deg) {
  double east = std::fmod(longitude_deg, 360.0);
  // An east longitude of 285 becomes -75, which puts noon at day_start + 0.7083, or 17h UT.
  if (east > 180.0) east -= 360.0;
  return day_start + 0.5 - east / 360.0;
}

double twilight_altitude_deg(Twilight twilight) {
  switch (twilight) {
    case Twilight::civil:
      return -6.0;
    case Twilight::nautical:
      return -12.0;
    case Twilight::astronomical:
      return -18.0;
  }
  return -12.0;
}

Night night_after(const FunctionOfTime& sun_altitude_of, double noon, double sun_horizon_deg,
                  double twilight_deg) {
  // The rising is searched from the setting on the grid the dark span's
  // search takes too: each instant's Sun once.  Each search ends at the
  // crossing it looks for.
  const FunctionOfTime sun_altitude = remembered(sun_altitude_of);
  Night night;
  night.noon = noon;
  const double next_noon = noon + 1.0;
  const std::vector<Crossing> day = scan_crossings(sun_altitude, sun_horizon_deg, noon, next_noon,
                                                   kSunScanDays, /*stop_at=*/false);
  const auto setting =
      std::find_if(day.begin(), day.end(), [](const Crossing& c) { return !c.upward; });
  if (setting == day.end()) {
    // Without a setting, any crossing found is a rising, so the Sun is up; with no crossing at
    // all, its altitude at noon decides.
    const bool up = !day.empty() || sun_altitude(noon) >= sun_horizon_deg;
    night.kind = up ? Night::Kind::polar_day : Night::Kind::polar_night;
    // A polar day leaves start and end at 0 and dark empty, so kind has to be read first.
    if (up) return night;
    night.start = noon;
    night.end = next_noon;
    night.sun_rises = false;
  } else {
    night.start = setting->jd_ut;
    const std::vector<Crossing> after =
        scan_crossings(sun_altitude, sun_horizon_deg, night.start, night.start + 1.0, kSunScanDays,
                       /*stop_at=*/true);
    // The refined sunset can fall just before the true one, and the scan then meets that setting
    // again; only an upward crossing counts.
    const auto rising =
        std::find_if(after.begin(), after.end(), [](const Crossing& c) { return c.upward; });
    // The search runs past the next noon, so a later sunrise is dropped and the night ends at that
    // noon.
    night.sun_rises = rising != after.end() && rising->jd_ut <= next_noon;
    night.end = night.sun_rises ? rising->jd_ut : next_noon;
  }
  // With the sign turned, darkness is a span above a level: for a twilight of -12, a Sun at -13
  // gives 13 >= 12.
  const FunctionOfTime depression = [&sun_altitude](double jd) { return -sun_altitude(jd); };
  night.dark = spans_above(depression, -twilight_deg, night.start, night.end, kSunScanDays);
  return night;
}

FunctionOfTime sun_altitude_at(const Site& site) {
  // The site is captured by value, so the returned function does not depend on the caller's
  // reference.
  return [site](double jd_ut) {
    const SkyAt sky = sky_at(&site, Atmosphere{}, Instant{jd_ut, time::ut_to_tt(jd_ut)});
    return horizontal_place(sky, sky.sun_from_observer).unrefracted_altitude_deg;
  };
}

}  // namespace mpeph::sky
