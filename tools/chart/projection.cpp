#include "chart/projection.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace mpeph::chart {
namespace {

// The margin around the path: a share of its extent on each side, and at
// least this many degrees (room for the date labels).
constexpr double kMarginShare = 0.15;
constexpr double kMinimumMarginDegrees = 3.0;
// The antipode of the centre has no image; points closer to it than this are
// held at this distance from it.
constexpr double kLeastDenominator = 1e-9;

struct PlanePoint {
  double x = 0.0;
  double y = 0.0;
};

PlanePoint to_plane(const SkyPlace& centre, const SkyPlace& p) {
  const double dra = p.ra - centre.ra;
  const double cos_d = std::cos(p.dec);
  const double cos_d0 = std::cos(centre.dec);
  const double sin_d = std::sin(p.dec);
  const double sin_d0 = std::sin(centre.dec);
  const double denominator =
      std::max(1.0 + sin_d0 * sin_d + cos_d0 * cos_d * std::cos(dra), kLeastDenominator);
  const double k = 2.0 / denominator;
  return {k * cos_d * std::sin(dra), k * (cos_d0 * sin_d - sin_d0 * cos_d * std::cos(dra))};
}

// The plane distance from the centre of a point at `degrees` from it.
double plane_radius(double degrees) { return 2.0 * std::tan(degrees * kRadiansPerDegree / 2.0); }

}  // namespace

Pixel to_pixel(const Frame& frame, const SkyPlace& p) {
  const PlanePoint q = to_plane(frame.centre, p);
  return {frame.area.left + frame.area.width / 2.0 - frame.scale * (q.x - frame.plane_x),
          frame.area.top + frame.area.height / 2.0 - frame.scale * (q.y - frame.plane_y)};
}

SkyPlace from_pixel(const Frame& frame, const Pixel& pixel) {
  const double x =
      frame.plane_x - (pixel.x - frame.area.left - frame.area.width / 2.0) / frame.scale;
  const double y =
      frame.plane_y - (pixel.y - frame.area.top - frame.area.height / 2.0) / frame.scale;
  const double rho = std::hypot(x, y);
  if (rho == 0.0) return frame.centre;
  const double c = 2.0 * std::atan(rho / 2.0);
  const double sin_c = std::sin(c);
  const double cos_c = std::cos(c);
  const double sin_d0 = std::sin(frame.centre.dec);
  const double cos_d0 = std::cos(frame.centre.dec);
  const double dec = std::asin(std::clamp(cos_c * sin_d0 + y * sin_c * cos_d0 / rho, -1.0, 1.0));
  double ra = frame.centre.ra + std::atan2(x * sin_c, rho * cos_d0 * cos_c - y * sin_d0 * sin_c);
  ra = std::fmod(ra, 2.0 * std::numbers::pi);
  if (ra < 0.0) ra += 2.0 * std::numbers::pi;
  if (ra >= 2.0 * std::numbers::pi) ra = 0.0;  // a tiny negative angle rounds up to 2 pi
  return {ra, dec};
}

Frame fit_frame(const std::vector<SkyPlace>& path, const Area& area) {
  Frame frame;
  frame.area = area;
  astro::Vector3 sum;
  for (const SkyPlace& p : path) {
    const astro::Vector3 u = unit_vector(p);
    sum.x += u.x;
    sum.y += u.y;
    sum.z += u.z;
  }
  // A path whose directions cancel (a full great circle) has no mean: its
  // first point is taken.
  const double length = std::sqrt(sum.x * sum.x + sum.y * sum.y + sum.z * sum.z);
  frame.centre = length > 1e-6 * static_cast<double>(path.size()) || path.empty() ? place_of(sum)
                                                                                  : path.front();

  double x_min = 0.0, x_max = 0.0, y_min = 0.0, y_max = 0.0;
  for (std::size_t i = 0; i < path.size(); ++i) {
    const PlanePoint q = to_plane(frame.centre, path[i]);
    x_min = i == 0 ? q.x : std::min(x_min, q.x);
    x_max = i == 0 ? q.x : std::max(x_max, q.x);
    y_min = i == 0 ? q.y : std::min(y_min, q.y);
    y_max = i == 0 ? q.y : std::max(y_max, q.y);
  }
  frame.plane_x = (x_min + x_max) / 2.0;
  frame.plane_y = (y_min + y_max) / 2.0;
  const double least_margin = plane_radius(kMinimumMarginDegrees);
  const auto needed = [&](double extent, double minimum_degrees) {
    const double with_margin = extent + 2.0 * std::max(kMarginShare * extent, least_margin);
    return std::max(with_margin, 2.0 * plane_radius(minimum_degrees / 2.0));
  };
  frame.scale = std::min(area.width / needed(x_max - x_min, kMinimumFieldWidthDegrees),
                         area.height / needed(y_max - y_min, kMinimumFieldHeightDegrees));
  return frame;
}

bool inside(const Area& area, const Pixel& p, double border) {
  return p.x >= area.left - border && p.x <= area.left + area.width + border &&
         p.y >= area.top - border && p.y <= area.top + area.height + border;
}

double frame_reach(const Frame& frame) {
  const Area& a = frame.area;
  double reach = 0.0;
  for (const Pixel corner :
       {Pixel{a.left, a.top}, Pixel{a.left + a.width, a.top}, Pixel{a.left, a.top + a.height},
        Pixel{a.left + a.width, a.top + a.height}}) {
    reach = std::max(reach, separation(from_pixel(frame, corner), frame.centre));
  }
  return reach;
}

}  // namespace mpeph::chart
