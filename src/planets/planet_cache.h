// The planets' places kept for a span of dates, so that an integration (and a
// batch of objects over the same dates) pays for the theories once.
//
// Computes: for each body, Chebyshev polynomials of degree 13 fitted at the
// 14 Chebyshev nodes of fixed segments of time (their bounds multiples of the
// body's segment length from J2000.0, so that two caches over overlapping
// dates hold the same polynomials).  The Earth is kept as the Earth-Moon
// barycentre (smooth: the Earth's monthly swing about it is taken out) and
// the Moon as its geocentric vector; the Earth is the barycentre less the
// Moon's share of that vector, the Moon the Earth plus it.  Segment lengths
// (days): Mercury 16, Venus 40, the barycentre 64, the Moon 12, Mars 60,
// Jupiter 400, Saturn 800, Uranus and Neptune 1000, Pluto 1600.  The polynomials
// reproduce the theories (measured by tests/planets over five years) to
// 3e-11 AU for Mercury, Venus, Mars and Pluto, 2e-9 AU (280 m) for the Earth
// and the Moon, whose theories are good to a few km (what is left is the two
// theories' monthly terms that do not quite match: the barycentre formed from
// them is not perfectly smooth), and to 8e-8 of their
// distance from the Sun for Jupiter to Neptune: the heliocentric places of
// the giants carry the Sun's own swing about the barycentre and short terms
// of the series, which segments as long as these leave out, below the series'
// own error (some 1e-6 AU).
// Units: Julian Dates of TT; AU; the axes of theory.h (J2000.0 equatorial).
//
// A segment is fitted when a date in it is first asked for (or by prepare);
// a cache is one object's or one batch's, used by one thread at a time.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <unordered_map>

#include "astro/vector3.h"
#include "planets/bodies.h"
#include "planets/theory.h"

namespace mpeph::planets {

inline constexpr std::size_t kChebyshevTerms = 14;

using BodyPositions = std::array<astro::Vector3, kBodyCount>;

class PlanetCache {
 public:
  explicit PlanetCache(Theory theory = default_theory());

  // The heliocentric position of one body, or of all of them, at jd.
  astro::Vector3 position(Body body, double jd);
  BodyPositions positions(double jd);

  // Fits every segment that the dates from..to touch.
  void prepare(double from, double to);

  const Theory& theory() const { return theory_; }
  // How many times a theory was evaluated (the cost the cache saves).
  std::size_t evaluations() const { return evaluations_; }

 private:
  struct Segment {
    double start = 0.0;
    std::array<std::array<double, kChebyshevTerms>, 3> c{};
  };
  struct Track {
    double length = 0.0;
    std::unordered_map<std::int64_t, Segment> segments;
    std::int64_t last_index = 0;
    const Segment* last = nullptr;
  };

  astro::Vector3 tracked(std::size_t track, double jd);
  const Segment& segment(std::size_t track, std::int64_t index);
  astro::Vector3 sample(std::size_t track, double jd);

  Theory theory_;
  std::array<Track, kBodyCount> tracks_{};
  std::size_t evaluations_ = 0;
};

}  // namespace mpeph::planets
