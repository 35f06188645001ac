/*
 * Builds the background of the sky chart as SVG text, each drawing function appending at most one
 * group element. Lines and discs go into svg, names into a separate labels string; SVG paints in
 * document order, so what is appended later lies on top. draw_stars settles which stars are shown,
 * and its discs then feed reserve_discs and draw_star_labels. The label functions share a
 * LabelRoom, where a name is placed only if its box is free and then takes that box, so the order
 * of the calls decides which names win.
 */
#include "chart/sky_layers.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <optional>
#include <utility>

#include "chart/svg_text.h"

namespace mpeph::chart {
namespace {

constexpr const char* kMilkyWayColour = "#b9cde4";
constexpr const char* kBoundaryColour = "#a98fc0";
constexpr const char* kFigureColour = "#c9b8d8";
constexpr const char* kStarNameColour = "#555555";
constexpr const char* kConstellationColour = "#8a6fa8";

// Lines of the sky are drawn as great-circle arcs sampled about every degree.
constexpr double kArcStep = 1.0 * kRadiansPerDegree;

// Star discs: the radius of a star at the limit, its growth per magnitude,
// and the largest.
constexpr double kLeastStarRadius = 0.75;
constexpr double kRadiusPerMagnitude = 0.55;
constexpr double kGreatestStarRadius = 6.5;
// The stars kept in a cell of this many pixels square, at most.
constexpr double kCellPixels = 40.0;
constexpr std::size_t kStarsPerCell = 10;

constexpr double kStarFont = 10.0;
constexpr double kConstellationFont = 11.0;
// A constellation's name stands at least this far inside the area.
constexpr double kNameInset = 20.0;

// Joins successive points by arcs and writes each visible run as its own polyline. The last point
// is not joined to the first, so an outline that is to look closed must repeat its first point.
// Fewer than two points give an empty curve. The style comes from the caller's group, hence the
// empty attributes.
void draw_outlines(std::string& svg, const Frame& frame, const std::vector<Outline>& outlines) {
  for (const Outline& o : outlines) {
    std::vector<SkyPlace> curve;
    for (std::size_t i = 1; i < o.points.size(); ++i) {
      append_arc(curve, o.points[i - 1], o.points[i], kArcStep);
    }
    for (const auto& run : visible_runs(frame, curve)) append_polyline(svg, run, "");
  }
}

// "alp", "Alp", "mu ", "Mu": the Greek letter of a Bayer designation.
std::string_view greek_letter(std::string_view abbreviation) {
  static constexpr std::array<std::pair<std::string_view, std::string_view>, 24> kGreek{{
      {"alp", "\u03b1"}, {"bet", "\u03b2"}, {"gam", "\u03b3"}, {"del", "\u03b4"}, {"eps", "\u03b5"},
      {"zet", "\u03b6"}, {"eta", "\u03b7"}, {"the", "\u03b8"}, {"iot", "\u03b9"}, {"kap", "\u03ba"},
      {"lam", "\u03bb"}, {"mu", "\u03bc"},  {"nu", "\u03bd"},  {"xi", "\u03be"},  {"omi", "\u03bf"},
      {"pi", "\u03c0"},  {"rho", "\u03c1"}, {"sig", "\u03c3"}, {"tau", "\u03c4"}, {"ups", "\u03c5"},
      {"phi", "\u03c6"}, {"chi", "\u03c7"}, {"psi", "\u03c8"}, {"ome", "\u03c9"},
  }};
  while (!abbreviation.empty() && abbreviation.back() == ' ') abbreviation.remove_suffix(1);
  std::string lower(abbreviation);
  // Only the first letter is lowered, which covers the spellings of both catalogues; "ALP" finds
  // nothing.
  if (!lower.empty() && lower[0] >= 'A' && lower[0] <= 'Z')
    lower[0] = static_cast<char>(lower[0] - 'A' + 'a');
  for (const auto& [name, letter] : kGreek) {
    if (name == lower) return letter;
  }
  return {};
}

// The Greek letter with its superscript number of a designation in either
// catalogue's form: "alp1Cen", "bet Tau" (the star catalogue) or
// " 87Alp Tau", "  8Alp1Cen"... (the Bright Star Catalogue).
std::string bayer_label(std::string_view name) {
  // Indexed by the digit itself, 0 to 9.
  static constexpr std::array<std::string_view, 10> kSuperscripts{
      "\u2070", "\u00b9", "\u00b2", "\u00b3", "\u2074",
      "\u2075", "\u2076", "\u2077", "\u2078", "\u2079"};
  // The length of the name tells the two forms apart, so the padding blanks must still be there. "
  // 87Alp Tau" has 10 characters: "Alp" from column 3 and a blank at column 6 give a plain alpha.
  // "alp1Cen" has 7: "alp" and "1" give alpha with a superscript one. A name of another length
  // gets no label.
  std::string_view letters;
  char number = ' ';
  if (name.size() == 7) {  // "alp1Cen"
    letters = name.substr(0, 3);
    number = name[3];
  } else if (name.size() == 10) {  // " 87Alp1Tau"
    letters = name.substr(3, 3);
    number = name[6];
  } else {
    return {};
  }
  const std::string_view letter = greek_letter(letters);
  if (letter.empty()) return {};
  std::string out(letter);
  if (number >= '0' && number <= '9') out += kSuperscripts[static_cast<std::size_t>(number - '0')];
  return out;
}

// Whether the pixel lies inside the polygon (crossings of a ray to the right).
bool inside_polygon(const std::vector<Pixel>& polygon, const Pixel& p) {
  bool in = false;
  // The edge from the last point back to the first is included, so the polygon need not repeat a
  // point. For an empty polygon j wraps round, but the loop does not run and the answer is false.
  for (std::size_t i = 0, j = polygon.size() - 1; i < polygon.size(); j = i++) {
    const Pixel& a = polygon[i];
    const Pixel& b = polygon[j];
    // An edge counts when exactly one of its ends is below the ray's height. A vertex at that
    // height is therefore not counted twice where the outline passes through it, and a level edge
    // is ruled out before the division by b.y - a.y.
    if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x) {
      in = !in;
    }
  }
  return in;
}

// Whether two names are the same but for the case of their letters.
bool same_name(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    // Lowers or raises nothing but ASCII letters, where the two cases differ by 32; other bytes
    // must match exactly.
    const auto upper = [](char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c; };
    if (upper(a[i]) != upper(b[i])) return false;
  }
  return true;
}

// A constellation whose name's place is off the area is named inside the
// part of its boundary that the area shows: the sample points of that part
// (every few tens of pixels), nearest its middle first.
std::vector<Pixel> places_in_view(const Frame& frame, std::string_view name,
                                  const std::vector<Outline>& boundaries) {
  constexpr double kSamplePixels = 30.0;
  constexpr double kNearSide = 100.0 * kRadiansPerDegree;
  const Area& a = frame.area;
  std::vector<Pixel> in;
  for (const Outline& o : boundaries) {
    if (!same_name(o.name, name) || o.points.size() < 3) continue;
    std::vector<Pixel> polygon;
    for (const SkyPlace& q : o.points) {
      // One boundary point this far from the centre gives up the whole constellation, including
      // samples already found in an earlier outline of the same name; the polygon in pixels is
      // used only when all its points are on the near side.
      if (separation(q, frame.centre) > kNearSide) return {};
      polygon.push_back(to_pixel(frame, q));
    }
    // The grid starts and ends kNameInset inside the area, so an area narrower or lower than twice
    // that has no samples.
    for (double y = a.top + kNameInset; y <= a.top + a.height - kNameInset; y += kSamplePixels) {
      for (double x = a.left + kNameInset; x <= a.left + a.width - kNameInset; x += kSamplePixels) {
        if (inside_polygon(polygon, {x, y})) in.push_back({x, y});
      }
    }
  }
  // The mean is taken over the samples of all outlines with this name. With no samples the loop is
  // skipped, so nothing is divided by zero.
  Pixel mean;
  for (const Pixel& p : in) {
    mean.x += p.x / static_cast<double>(in.size());
    mean.y += p.y / static_cast<double>(in.size());
  }
  // The mean itself may fall outside a bent or divided region, so the samples are ranked by
  // distance from it instead of using it as a place.
  std::stable_sort(in.begin(), in.end(), [&mean](const Pixel& p, const Pixel& q) {
    return std::hypot(p.x - mean.x, p.y - mean.y) < std::hypot(q.x - mean.x, q.y - mean.y);
  });
  return in;
}

}  // namespace

void draw_milky_way(std::string& svg, const Frame& frame, const std::vector<Outline>& outlines) {
  // Without outlines not even an empty group is written.
  if (outlines.empty()) return;
  svg += "<g id=\"milky-way\" fill=\"none\" stroke=\"" + std::string(kMilkyWayColour) +
         "\" stroke-width=\"1.2\">\n";
  draw_outlines(svg, frame, outlines);
  svg += "</g>\n";
}

void draw_boundaries(std::string& svg, const Frame& frame, const std::vector<Outline>& outlines) {
  if (outlines.empty()) return;
  svg += "<g id=\"boundaries\" fill=\"none\" stroke=\"" + std::string(kBoundaryColour) +
         "\" stroke-width=\"0.8\" stroke-dasharray=\"1,3\">\n";
  draw_outlines(svg, frame, outlines);
  svg += "</g>\n";
}

void draw_figures(std::string& svg, const Frame& frame, const std::vector<Segment>& figures) {
  if (figures.empty()) return;
  svg += "<g id=\"figures\" fill=\"none\" stroke=\"" + std::string(kFigureColour) +
         "\" stroke-width=\"1\">\n";
  for (const Segment& s : figures) {
    // A segment with either end too far from the centre is left out whole, not cut at the limit.
    if (separation(s.from, frame.centre) > kFarthestDrawn ||
        separation(s.to, frame.centre) > kFarthestDrawn) {
      continue;
    }
    std::vector<SkyPlace> curve;
    append_arc(curve, s.from, s.to, kArcStep);
    for (const auto& run : visible_runs(frame, curve)) append_polyline(svg, run, "");
  }
  svg += "</g>\n";
}

// At a limit of 6 a star of magnitude 1 gets 0.75 + 0.55 * 5 = 3.5 pixels. A star fainter than the
// limit gets the least radius, and a very bright one on a deep chart is held at the greatest:
// magnitude -1 at limit 10 would give 6.8 and gets 6.5.
double star_radius(double magnitude, double limit) {
  return std::min(kGreatestStarRadius,
                  kLeastStarRadius + kRadiusPerMagnitude * std::max(0.0, limit - magnitude));
}

double drawn_radius(const Frame& frame) {
  return std::min(frame_reach(frame) + kRadiansPerDegree, kFarthestDrawn);
}

StarLayer draw_stars(std::string& svg, const Frame& frame, const std::vector<Star>& stars,
                     double limit) {
  // A star farther from the centre than the area's farthest corner (and a
  // degree) is not in it: the test by the cosine of that angle spares the
  // projection of most of a catalogue.
  const double least_cosine = std::cos(drawn_radius(frame));
  const astro::Vector3 c = unit_vector(frame.centre);
  std::vector<const Star*> in_area;
  for (const Star& s : stars) {
    if (s.magnitude > limit) continue;
    const double cos_dec = std::cos(s.place.dec);
    const double cosine = cos_dec * std::cos(s.place.ra) * c.x +
                          cos_dec * std::sin(s.place.ra) * c.y + std::sin(s.place.dec) * c.z;
    // The cosine falls as the angle grows, so a smaller cosine means a star farther away.
    if (cosine < least_cosine) continue;
    // The margin is the largest radius a disc can have, because the star's own radius depends on a
    // limit not yet settled; the second pass tests again with the real one.
    if (!inside(frame.area, to_pixel(frame, s.place), kGreatestStarRadius)) continue;
    in_area.push_back(&s);
  }
  // Brightest first, for the limit of a wide field and the thinning; then
  // drawn faintest first so that a bright star lies over its neighbours.
  std::stable_sort(in_area.begin(), in_area.end(),
                   [](const Star* a, const Star* b) { return a->magnitude < b->magnitude; });
  StarLayer layer;
  layer.limit = limit;
  // The star at index kMostStars is the first one too many. If its magnitude is 5.63 the limit
  // becomes 5.6; if it is exactly 5.6, the small subtraction makes it 5.5. The limit is thus below
  // that star, which goes together with all others of its magnitude, whatever their order in the
  // catalogue.
  if (in_area.size() > kMostStars) {
    // A tenth of a magnitude brighter than the first star left out.
    layer.limit = std::floor(in_area[kMostStars]->magnitude * 10.0 - 1e-9) / 10.0;
    while (!in_area.empty() && in_area.back()->magnitude > layer.limit) in_area.pop_back();
  }
  std::map<std::pair<long, long>, std::size_t> in_cell;
  for (const Star* s : in_area) {
    // Radii follow the settled limit, not the one asked for, so a magnitude key matches the discs
    // only when it is given layer.limit.
    const double r = star_radius(s->magnitude, layer.limit);
    const Pixel p = to_pixel(frame, s->place);
    if (!inside(frame.area, p, r)) continue;
    // floor puts an offset of -3 pixels in cell -1; truncation would count it in cell 0 with the
    // stars from 0 to 40 pixels.
    const std::pair<long, long> cell{std::lround(std::floor((p.x - frame.area.left) / kCellPixels)),
                                     std::lround(std::floor((p.y - frame.area.top) / kCellPixels))};
    // Stars come brightest first, so the first ten in a cell are its brightest and the later ones
    // are counted as thinned.
    if (++in_cell[cell] > kStarsPerCell) {
      ++layer.thinned;
      continue;
    }
    // The disc points into the caller's stars, which must stay in place as long as the layer is
    // used.
    layer.discs.push_back({s, p, r});
  }
  svg += "<g id=\"stars\" fill=\"" + std::string(kStarColour) +
         "\" stroke=\"#ffffff\" stroke-width=\"0.6\">\n";
  for (auto it = layer.discs.rbegin(); it != layer.discs.rend(); ++it) {
    svg += "<circle cx=\"" + number(it->at.x) + "\" cy=\"" + number(it->at.y) + "\" r=\"" +
           number(it->radius) + "\"/>\n";
  }
  svg += "</g>\n";
  return layer;
}

std::string star_label(const Star& star, double proper_limit) {
  // The limit itself is included: at a limit of 2.0 a star of 2.0 gets its proper name and one of
  // 2.1 its Greek letter. The result is empty when there is neither.
  if (!star.proper.empty() && star.magnitude <= proper_limit) return star.proper;
  return bayer_label(star.name);
}

// Takes the square around each disc. This has to come before the label functions, since boxes
// already placed are not moved. A star of exactly the given magnitude is not reserved.
void reserve_discs(LabelRoom& room, const std::vector<StarDisc>& discs, double magnitude) {
  for (const StarDisc& d : discs) {
    if (d.star->magnitude >= magnitude) continue;
    room.taken.push_back(
        {d.at.x - d.radius, d.at.y - d.radius, d.at.x + d.radius, d.at.y + d.radius});
  }
}

void draw_star_labels(std::string& labels, LabelRoom& room, const std::vector<StarDisc>& discs,
                      double named_limit) {
  constexpr double kProperNameLimit = 2.0;
  std::vector<const StarDisc*> named;
  for (const StarDisc& d : discs) {
    if (d.star->magnitude <= named_limit && !star_label(*d.star, kProperNameLimit).empty()) {
      named.push_back(&d);
    }
  }
  std::string out;
  for (const StarDisc* d : named) {  // brightest first
    const std::string text = star_label(*d->star, kProperNameLimit);
    // The gap grows with the disc so that a label stands off its own star. For a radius of 3.5 it
    // is 6: the label on the right starts 6 pixels from the centre, and the one above has its
    // baseline 8 pixels over it.
    const double gap = d->radius + 2.5;
    // Right, left, above, below, and the four corners.
    const std::array<std::pair<Pixel, const char*>, 8> places{{
        {{d->at.x + gap, d->at.y + 3.5}, "start"},
        {{d->at.x - gap, d->at.y + 3.5}, "end"},
        {{d->at.x, d->at.y - gap - 2.0}, "middle"},
        {{d->at.x, d->at.y + gap + 8.0}, "middle"},
        {{d->at.x + gap * 0.7, d->at.y - gap * 0.7}, "start"},
        {{d->at.x - gap * 0.7, d->at.y - gap * 0.7}, "end"},
        {{d->at.x + gap * 0.7, d->at.y + gap * 0.7 + 7.0}, "start"},
        {{d->at.x - gap * 0.7, d->at.y + gap * 0.7 + 7.0}, "end"},
    }};
    // The first free place wins, so the order of the list is the order of preference. A star with
    // no free place stays without a label.
    for (const auto& [at, anchor] : places) {
      const Box b = text_box(at, anchor, kStarFont, text);
      if (!room.free(b)) continue;
      room.taken.push_back(b);
      // Only proper names are set in italics. The text is never empty here, so a Greek letter
      // cannot match an empty proper name.
      const bool proper = text == d->star->proper;
      append_text(out, at, anchor, kStarFont, text,
                  std::string("fill=\"") + kStarNameColour + "\"" +
                      (proper ? " font-style=\"italic\"" : ""));
      break;
    }
  }
  labels += "<g id=\"star-names\" " + std::string(kTextHalo) + ">\n" + out + "</g>\n";
}

void draw_constellation_names(std::string& labels, LabelRoom& room, const Frame& frame,
                              const std::vector<ConstellationName>& names,
                              const std::vector<Outline>& boundaries) {
  std::string out;
  for (const ConstellationName& c : names) {
    std::vector<Pixel> candidates;
    // The distance is tested before the projection, so to_pixel is not asked for a place beyond
    // the drawn part of the sky.
    if (separation(c.place, frame.centre) < kFarthestDrawn) {
      const Pixel p = to_pixel(frame, c.place);
      if (inside(frame.area, p, -kNameInset)) {
        // The name's own place is tried first, then 14 and 28 pixels above and below it.
        for (const double dy : {0.0, -14.0, 14.0, -28.0, 28.0})
          candidates.push_back({p.x, p.y + dy});
      }
    }
    // The boundary is searched only when the name's own place is out of view. If that place is in
    // view but all five positions are taken, the constellation goes unnamed.
    if (candidates.empty()) candidates = places_in_view(frame, c.name, boundaries);
    for (const Pixel& at : candidates) {
      const Box b = text_box(at, "middle", kConstellationFont, c.name);
      if (!room.free(b)) continue;
      room.taken.push_back(b);
      append_text(out, at, "middle", kConstellationFont, c.name);
      break;
    }
  }
  labels += "<g id=\"constellation-names\" fill=\"" + std::string(kConstellationColour) + "\" " +
            std::string(kTextHalo) + ">\n" + out + "</g>\n";
}

// The row runs over whole magnitudes between the two bounds, starting no brighter than -1: a
// brightest star of -1.46 and a limit of 5.6 give -1 to 5. When no whole magnitude lies between
// them only the word is written. The returned x includes the gap of 8 pixels after the last text.
double draw_magnitude_key(std::string& svg, const Pixel& at, double brightest, double limit) {
  const int first = static_cast<int>(std::ceil(std::max(brightest, -1.0)));
  const int last = static_cast<int>(std::floor(limit));
  std::string out;
  append_text(out, at, "start", 11.0, "magnitude");
  double x = at.x + text_width("magnitude", 11.0) + 8.0;
  for (int m = first; m <= last; ++m) {
    const double r = star_radius(m, limit);
    // x is moved by the radius before and after the disc, so discs of different sizes keep equal
    // gaps to their neighbours.
    x += r;
    out += "<circle cx=\"" + number(x) + "\" cy=\"" + number(at.y - 4.0) + "\" r=\"" + number(r) +
           "\" fill=\"" + kStarColour + "\"/>\n";
    x += r + 2.0;
    // A negative magnitude is written with the true minus sign U+2212 before its absolute value,
    // in place of the hyphen that to_string would give.
    const std::string text = m < 0 ? "\u2212" + std::to_string(-m) : std::to_string(m);
    append_text(out, {x, at.y}, "start", 10.0, text);
    x += text_width(text, 10.0) + 8.0;
  }
  svg += "<g id=\"magnitude-key\" fill=\"#555555\">\n" + out + "</g>\n";
  return x;
}

}  // namespace mpeph::chart
