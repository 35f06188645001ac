#include "chart/labels.h"

#include <algorithm>
#include <cmath>

namespace mpeph::chart {
namespace {

// Points farther than this outside the sky area are not drawn (the rest is
// clipped).
constexpr double kDrawBorder = 60.0;
// Room (radians) for the rounding of the test by declination below.
constexpr double kReachMargin = 1e-3;

// Advance widths, in ems, of a sans-serif face (DejaVu Sans as rendered,
// the mean of each kind rounded up).
constexpr double kCapitalWidth = 0.70;
constexpr double kDigitWidth = 0.64;
constexpr double kLowerWidth = 0.58;
constexpr double kBlankWidth = 0.32;
constexpr double kPunctuationWidth = 0.4;  // . , : ; ( ) ' - /
constexpr double kOtherWidth = 0.64;       // Greek letters, signs
// The top of the capitals and the bottom of the descenders from the baseline, ems.
constexpr double kAscent = 0.8;
constexpr double kDescent = 0.25;

}  // namespace

// The comparisons are strict, so boxes that merely share an edge do not overlap.
bool overlap(const Box& a, const Box& b) {
  return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

// Adds up widths in ems and scales them by the font size: "V 10" is 0.70 + 0.32 + 0.64 + 0.64 =
// 2.30 ems, or 25.3 pixels at font 11. A letter of several bytes counts once, at its first byte.
double text_width(std::string_view text, double font) {
  double ems = 0.0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto c = static_cast<unsigned char>(text[i]);
    if ((c & 0xc0) == 0x80) continue;  // a continuation byte of a UTF-8 sequence
    if (c >= 'A' && c <= 'Z') {
      ems += kCapitalWidth;
    } else if (c >= '0' && c <= '9') {
      ems += kDigitWidth;
    } else if (c >= 'a' && c <= 'z') {
      ems += kLowerWidth;
    } else if (c == ' ') {
      ems += kBlankWidth;
    } else if (c == '.' || c == ',' || c == ':' || c == ';' || c == '(' || c == ')' || c == '\'' ||
               c == '-' || c == '/') {
      ems += kPunctuationWidth;
    } else {
      ems += kOtherWidth;
    }
  }
  return ems * font;
}

Box text_box(const Pixel& at, std::string_view anchor, double font, std::string_view text) {
  const double w = text_width(text, font);
  // An anchor other than "middle" or "end" is taken as "start".
  const double left = anchor == "middle" ? at.x - w / 2.0 : anchor == "end" ? at.x - w : at.x;
  return {left, at.y - kAscent * font, left + w, at.y + kDescent * font};
}

bool box_meets_path(const Box& b, const std::vector<Pixel>& path) {
  for (std::size_t i = 0; i < path.size(); ++i) {
    const Pixel& p = path[i];
    // The last point is paired with itself, so a path of one point is tested too.
    const Pixel& q = i + 1 < path.size() ? path[i + 1] : path[i];
    if (std::max(p.x, q.x) < b.left || std::min(p.x, q.x) > b.right || std::max(p.y, q.y) < b.top ||
        std::min(p.y, q.y) > b.bottom) {
      continue;
    }
    const double length = std::hypot(q.x - p.x, q.y - p.y);
    // Samples lie less than 4 pixels apart: a length of 7 gives 3 steps of about 2.3, and a length
    // of 3.9 a single step.
    const int steps = std::max(1, static_cast<int>(length / 2.0));
    for (int k = 0; k <= steps; ++k) {
      const double t = static_cast<double>(k) / steps;
      const Pixel s{p.x + t * (q.x - p.x), p.y + t * (q.y - p.y)};
      if (s.x >= b.left && s.x <= b.right && s.y >= b.top && s.y <= b.bottom) return true;
    }
  }
  return false;
}

bool LabelRoom::free(const Box& b, double border) const {
  if (b.left < area.left + border || b.right > area.left + area.width - border ||
      b.top < area.top + border || b.bottom > area.top + area.height - border) {
    return false;
  }
  if (path != nullptr && box_meets_path(b, *path)) return false;
  return std::none_of(taken.begin(), taken.end(), [&b](const Box& t) { return overlap(b, t); });
}

std::vector<Pixel> thinned(const std::vector<Pixel>& path) {
  constexpr double kLeast = 0.5;
  std::vector<Pixel> out;
  for (std::size_t i = 0; i < path.size(); ++i) {
    if (!out.empty() && i + 1 < path.size() &&
        std::hypot(path[i].x - out.back().x, path[i].y - out.back().y) < kLeast) {
      continue;
    }
    out.push_back(path[i]);
  }
  return out;
}

double drawn_reach(const Frame& frame) {
  // No point of the area and its border lies farther from the centre than
  // its farthest corner.
  Frame bordered = frame;
  bordered.area = {frame.area.left - kDrawBorder, frame.area.top - kDrawBorder,
                   frame.area.width + 2.0 * kDrawBorder, frame.area.height + 2.0 * kDrawBorder};
  return frame_reach(bordered) + kReachMargin;
}

std::vector<std::vector<Pixel>> visible_runs(const Frame& frame,
                                             const std::vector<SkyPlace>& curve) {
  std::vector<std::vector<Pixel>> runs;
  std::vector<Pixel> run;
  // A point whose declination alone puts it beyond the reach is passed over
  // without its projection (most of a grid circle on a small field).
  const double reach = drawn_reach(frame);
  for (const SkyPlace& p : curve) {
    if (std::fabs(p.dec - frame.centre.dec) > reach) {
      if (run.size() > 1) runs.push_back(run);
      run.clear();
      continue;
    }
    const bool near_side = separation(p, frame.centre) < kFarthestDrawn;
    const Pixel q = to_pixel(frame, p);
    if (near_side && inside(frame.area, q, kDrawBorder)) {
      run.push_back(q);
      continue;
    }
    if (run.size() > 1) runs.push_back(run);
    run.clear();
  }
  if (run.size() > 1) runs.push_back(run);
  return runs;
}

void append_arc(std::vector<SkyPlace>& curve, const SkyPlace& from, const SkyPlace& to,
                double step) {
  const double angle = separation(from, to);
  const int pieces = std::max(1, static_cast<int>(std::ceil(angle / step)));
  const astro::Vector3 u = unit_vector(from);
  const astro::Vector3 w = unit_vector(to);
  // Starts at 1 on a curve that has points, whose last is taken to be `from`; starting at 0 would
  // repeat it.
  for (int i = curve.empty() ? 0 : 1; i <= pieces; ++i) {
    const double t = static_cast<double>(i) / pieces;
    // These points lie on the straight chord between the unit vectors, so they are shorter than 1;
    // their directions follow the great circle.
    curve.push_back(
        place_of({u.x + t * (w.x - u.x), u.y + t * (w.y - u.y), u.z + t * (w.z - u.z)}));
  }
}

}  // namespace mpeph::chart
