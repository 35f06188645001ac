/*
 * Serves body positions from Chebyshev segments that are fitted on demand and then kept. A request
 * goes through tracked, which picks the segment index for the date, to segment, which finds the
 * fit or builds it from 14 calls of sample; clenshaw then evaluates each coordinate. The Earth and
 * Moon slots hold the barycentre and the geocentric Moon, so both must be combined before either
 * body's place is returned.
 */
#include "planets/planet_cache.h"

#include <cmath>

#include "astro/constants.h"

namespace mpeph::planets {
namespace {

using astro::Vector3;

// Days per segment, by body (the Earth's track: the barycentre; the Moon's:
// its geocentric vector).
constexpr std::array<double, kBodyCount> kSegmentDays = {16.0,  40.0,  64.0,   12.0,   60.0,
                                                         400.0, 800.0, 1000.0, 1000.0, 1600.0};

constexpr std::size_t kEarth = index_of(Body::earth);
constexpr std::size_t kMoon = index_of(Body::moon);

Vector3 plus(const Vector3& a, double f, const Vector3& b) {
  return Vector3{a.x + f * b.x, a.y + f * b.y, a.z + f * b.z};
}

// Sums c[j] T_j(x) by downward recurrence. The first term is halved because segment scales all its
// coefficients by 2/n, c[0] included; the loop stops at 1 so that the unsigned j cannot wrap.
double clenshaw(const std::array<double, kChebyshevTerms>& c, double x) {
  double b1 = 0.0;
  double b2 = 0.0;
  for (std::size_t j = kChebyshevTerms - 1; j >= 1; --j) {
    const double b0 = 2.0 * x * b1 - b2 + c[j];
    b2 = b1;
    b1 = b0;
  }
  return x * b1 - b2 + 0.5 * c[0];
}

}  // namespace

PlanetCache::PlanetCache(Theory theory) : theory_(theory) {
  for (std::size_t k = 0; k < kBodyCount; ++k) tracks_[k].length = kSegmentDays[k];
}

// The value the track keeps, straight from the theory.
Vector3 PlanetCache::sample(std::size_t track, double jd) {
  ++evaluations_;
  // These two tracks do not consult theory_.series, so choosing another series for the Earth or
  // Moon changes nothing here.
  if (track == kMoon) return geocentric_moon(jd);
  if (track == kEarth) {
    // The barycentre needs two theories, so one sample counts twice and a whole segment 28.
    ++evaluations_;
    return plus(earth_state(jd).position, kMoonShare, geocentric_moon(jd));
  }
  return heliocentric_position(kAllBodies[track], theory_.series[track], jd);
}

const PlanetCache::Segment& PlanetCache::segment(std::size_t track, std::int64_t index) {
  Track& t = tracks_[track];
  if (t.last != nullptr && t.last_index == index) return *t.last;
  auto found = t.segments.find(index);
  if (found == t.segments.end()) {
    Segment s;
    s.start = astro::kJdJ2000 + static_cast<double>(index) * t.length;
    constexpr double n = static_cast<double>(kChebyshevTerms);
    std::array<Vector3, kChebyshevTerms> values;
    for (std::size_t k = 0; k < kChebyshevTerms; ++k) {
      // The nodes run from near +1 down to near -1 without reaching either end: for a 16-day
      // segment the first lies about 15.95 days after its start.
      const double x = std::cos(astro::kPi * (static_cast<double>(k) + 0.5) / n);
      values[k] = sample(track, s.start + 0.5 * (x + 1.0) * t.length);
    }
    for (std::size_t j = 0; j < kChebyshevTerms; ++j) {
      double sx = 0.0, sy = 0.0, sz = 0.0;
      for (std::size_t k = 0; k < kChebyshevTerms; ++k) {
        // The cosines are orthogonal over these nodes, so each coefficient is a plain weighted sum
        // and no linear system has to be solved.
        const double w =
            std::cos(astro::kPi * static_cast<double>(j) * (static_cast<double>(k) + 0.5) / n);
        sx += w * values[k].x;
        sy += w * values[k].y;
        sz += w * values[k].z;
      }
      s.c[0][j] = 2.0 / n * sx;
      s.c[1][j] = 2.0 / n * sy;
      s.c[2][j] = 2.0 / n * sz;
    }
    found = t.segments.emplace(index, s).first;
  }
  t.last_index = index;
  // Elements of an unordered_map keep their address when it rehashes, so this pointer stays good
  // as segments are added. Erasing segments would require resetting it.
  t.last = &found->second;
  return found->second;
}

Vector3 PlanetCache::tracked(std::size_t track, double jd) {
  const double length = tracks_[track].length;
  // Floor, unlike truncation, also works before J2000.0: 10 days earlier with length 16 gives
  // -0.625, hence index -1, a start 16 days before J2000.0 and x = -0.25.
  const auto index = static_cast<std::int64_t>(std::floor((jd - astro::kJdJ2000) / length));
  const Segment& s = segment(track, index);
  const double x = 2.0 * (jd - s.start) / length - 1.0;
  return Vector3{clenshaw(s.c[0], x), clenshaw(s.c[1], x), clenshaw(s.c[2], x)};
}

Vector3 PlanetCache::position(Body body, double jd) {
  const std::size_t k = index_of(body);
  if (k != kEarth && k != kMoon) return tracked(k, jd);
  const Vector3 barycentre = tracked(kEarth, jd);
  const Vector3 moon = tracked(kMoon, jd);
  // The two factors differ by exactly 1, so the Moon's place less the Earth's is the whole
  // geocentric vector.
  return plus(barycentre, k == kEarth ? -kMoonShare : 1.0 - kMoonShare, moon);
}

BodyPositions PlanetCache::positions(double jd) {
  BodyPositions out;
  for (std::size_t k = 0; k < kBodyCount; ++k) {
    if (k != kEarth && k != kMoon) out[k] = tracked(k, jd);
  }
  const Vector3 barycentre = tracked(kEarth, jd);
  const Vector3 moon = tracked(kMoon, jd);
  out[kEarth] = plus(barycentre, -kMoonShare, moon);
  out[kMoon] = plus(barycentre, 1.0 - kMoonShare, moon);
  return out;
}

void PlanetCache::prepare(double from, double to) {
  if (to < from) std::swap(from, to);
  for (std::size_t k = 0; k < kBodyCount; ++k) {
    const double length = tracks_[k].length;
    const auto first = static_cast<std::int64_t>(std::floor((from - astro::kJdJ2000) / length));
    const auto last = static_cast<std::int64_t>(std::floor((to - astro::kJdJ2000) / length));
    // Both end segments are included: for a 16-day track, days 0 to 40 after J2000.0 fit indices
    // 0, 1 and 2.
    for (std::int64_t i = first; i <= last; ++i) segment(k, i);
  }
}

}  // namespace mpeph::planets
