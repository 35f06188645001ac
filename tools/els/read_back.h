// The criterion a converted line must meet: read back by mpeph's own element
// reader and moved by mpeph's own two-body motion, it gives the position of
// the source orbit moved exactly; and mpeph computes a row from it (the
// place with light time, the angles, the magnitude) without a report.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <unordered_map>

#include "astro/vector3.h"
#include "els/exact_motion.h"

namespace mpeph::els {

struct ReadBack {
  bool read = false;    // mpeph accepts the line and moves the object
  std::string failure;  // otherwise: what mpeph would do with it
  // The largest distance between mpeph's heliocentric position and the
  // source's over the instants, divided by the source's distance from the
  // Sun: for a small figure, the angle the gap spans seen from the Sun
  // (arcseconds).  A figure of degrees is no angle any more: the gap and
  // the distance there say what it is.
  double worst_arcseconds = 0.0;
  double worst_gap_au = 0.0;       // the gap at the worst instant, AU
  double worst_distance_au = 0.0;  // the source's distance from the Sun there, AU
};

// The instants of the criterion: the source epoch and a year either side.
inline constexpr double kReadBackSpanDays = 365.25;

// The Sun's places at the dates asked for, kept by date.  The lines of a
// catalogue share a few epochs, so their read-backs ask for the same few
// dates, whatever the order of the lines; the Sun is a function of the date
// alone, and its place is kept instead of being computed anew.  At most
// kMaxKept dates are kept (past them the places are forgotten and kept
// anew), so that a catalogue of every epoch cannot fill the memory.
class SunPlaces {
 public:
  astro::Vector3 at(double jd);
  static constexpr std::size_t kMaxKept = 4096;
  // How many places were computed (not found kept).
  std::size_t computed() const { return computed_; }

 private:
  std::unordered_map<double, astro::Vector3> kept_;
  std::size_t computed_ = 0;
};

// Reads the line as mpeph reads the first line of ELS.IN and compares the
// position that mpeph's two-body motion gives at t0 - 365.25, t0 and
// t0 + 365.25 days with the exact position of the source orbit; at each of
// these dates mpeph's row is computed too (the Sun, the place with light
// time, elongation, phase angle and magnitude), so that a line on which
// mpeph would end with a report is not taken.

// The figure in words: arcseconds up to a degree; beyond, the gap in AU at
// the distance from the Sun ("an unknown distance" for mpeph's
// position that is none).
std::string read_back_figure_words(const ReadBack& back);

// What the figure means for the line: within kReadBackLimitArcseconds it
// passes; up to kReadBackErrorArcseconds (kNamedReadBackErrorArcseconds in
// the named layout, whose short fields alone cost arcseconds) the line is
// written with a warning; beyond, it is not written.
enum class ReadBackVerdict { pass, warning, refused };
ReadBackVerdict read_back_verdict(const ReadBack& back, bool named);
// The figure beyond which a line is not written.
double read_back_error_limit(bool named);
// suns: the Sun's places kept between calls, or null.
ReadBack read_back(std::string_view line, const SourceMotion& source, double t0,
                   SunPlaces* suns = nullptr);

}  // namespace mpeph::els
