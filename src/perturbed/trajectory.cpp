#include "perturbed/trajectory.h"

#include <algorithm>
#include <boost/numeric/odeint/stepper/bulirsch_stoer.hpp>
#include <cmath>

#include "ends/places.h"
#include "ends/run_end.h"

namespace mpeph::perturbed {
namespace {

namespace odeint = boost::numeric::odeint;
using StateArray = std::array<double, 6>;

constexpr double kAbsoluteTolerance = 1e-17;
constexpr double kRelativeTolerance = 1e-14;
// The longest step, in units of the time to turn a radian (about the Sun or
// past a planet that pulls hard).
constexpr double kStepFraction = 0.3;
// A planet counts in the limit of the step where its pull exceeds this share
// of the Sun's.
constexpr double kCloseShare = 1e-3;
// How far a step may run past the limit at its end.
constexpr double kCapSlack = 1.5;
constexpr double kSmallestStep = 1e-9;  // days
constexpr double kFirstStep = 0.5;      // days, before the limit applies

StateArray array_of(const State& s) {
  return {s.position.x, s.position.y, s.position.z, s.velocity.x, s.velocity.y, s.velocity.z};
}
State state_of(const StateArray& x) { return State{{x[0], x[1], x[2]}, {x[3], x[4], x[5]}}; }

[[noreturn]] void integration_failed() {
  throw ends::plain_end(ends::EndKind::orbit_failure, ends::place::kIntegration);
}

}  // namespace

// A direction's integrator: Boost.Odeint's stepper keeps its order and step
// control from one step to the next, and dt is the step it proposes.
struct Trajectory::Stepper {
  explicit Stepper(double direction) : sense(direction) {}
  odeint::bulirsch_stoer<StateArray> method{kAbsoluteTolerance, kRelativeTolerance};
  double sense;            // +1 forward, -1 backward
  double u = 0.0;          // the time integrated so far, days
  double dt = kFirstStep;  // the step the method proposes next
};

Trajectory::~Trajectory() = default;
Trajectory::Trajectory(Trajectory&&) noexcept = default;

Trajectory::Trajectory(const ForceModel& model, planets::PlanetCache& planets, double epoch,
                       const State& at_epoch, ends::Interrupt* interrupt)
    : model_(model), planets_(planets), interrupt_(interrupt) {
  Node first{epoch, at_epoch, {}, {}};
  first.a = force(epoch, at_epoch.position, at_epoch.velocity);
  first.conic = osculating_conic(at_epoch, epoch, model_.gm_sun);
  forward_.push_back(first);
  backward_.push_back(first);
  forward_stepper_ = std::make_unique<Stepper>(1.0);
  backward_stepper_ = std::make_unique<Stepper>(-1.0);
}

Vector3 Trajectory::force(double t, const Vector3& r, const Vector3& v) {
  ++evaluations_;
  planets::BodyPositions at{};
  if (uses_planets(model_)) at = planets_.positions(t);
  return acceleration(model_, at, r, v);
}

double Trajectory::step_cap(const Node& node) {
  const Vector3& r = node.s.position;
  const double speed = norm(node.s.velocity);
  const double rn = norm(r);
  double cap = rn / speed;
  if (uses_planets(model_)) {
    const planets::BodyPositions at = planets_.positions(node.t);
    for (std::size_t k = 0; k < planets::kBodyCount; ++k) {
      if (model_.mass[k] == 0.0) continue;
      const double d = norm(at[k] - r);
      if (model_.mass[k] / (d * d) < kCloseShare / (rn * rn)) continue;
      // The planet's own speed about the Sun, added to the object's, bounds
      // their speed past each other.
      const double planet_speed = std::sqrt(model_.gm_sun / norm(at[k]));
      cap = std::min(cap, d / (speed + planet_speed));
    }
  }
  return kStepFraction * cap;
}

// Each direction is integrated in the time from the epoch counted along it,
// u = sense (t - epoch), which grows in both: Odeint's step control of the
// Bulirsch-Stoer method expects a growing time, and u keeps the small times
// near the epoch to full precision.
void Trajectory::extend(std::vector<Node>& nodes, Stepper& stepper, double to) {
  const double epoch = nodes.front().t;
  const double sense = stepper.sense;
  const auto system = [this, epoch, sense](const StateArray& x, StateArray& dxdt, double u) {
    const Vector3 a = force(epoch + sense * u, {x[0], x[1], x[2]}, {x[3], x[4], x[5]});
    dxdt = {sense * x[3], sense * x[4], sense * x[5], sense * a.x, sense * a.y, sense * a.z};
  };
  while (sense * (to - nodes.back().t) > 0.0) {
    ends::poll(interrupt_);
    const Node& last = nodes.back();
    StateArray x = array_of(last.s);
    const StateArray dxdt = {sense * last.s.velocity.x, sense * last.s.velocity.y,
                             sense * last.s.velocity.z, sense * last.a.x,
                             sense * last.a.y,          sense * last.a.z};
    double h = std::min(stepper.dt, step_cap(last));
    // A step that ends where the limit is much shorter (toward a
    // perihelion, or a planet) is taken again, no longer than that limit.
    Node next;
    for (;;) {
      double u = stepper.u;
      x = array_of(last.s);
      for (;;) {
        if (!(h >= kSmallestStep)) integration_failed();
        const double tried = h;
        if (stepper.method.try_step(system, x, dxdt, u, h) == odeint::success) {
          stepper.dt = h;
          h = tried;
          break;
        }
      }
      for (const double v : x) {
        if (!std::isfinite(v)) integration_failed();
      }
      next.t = epoch + sense * u;
      next.s = state_of(x);
      const double limit = step_cap(next);
      if (h <= kCapSlack * limit) {
        stepper.u = u;
        break;
      }
      h = limit;
    }
    next.a = force(next.t, next.s.position, next.s.velocity);
    next.conic = osculating_conic(next.s, next.t, model_.gm_sun);
    nodes.push_back(next);
  }
}

// The dense output: between two steps, the motion on the osculating conic
// of the step's first end plus the quintic Hermite polynomial of what the
// forces add to it (its place, rate and acceleration at both ends).  The
// part that the polynomial carries is the small one, so the places between
// steps are as good as at the steps, for any eccentricity.
State Trajectory::interpolate(const std::vector<Node>& nodes, double jd) const {
  // nodes run away from the epoch; find the step [k, k+1] that holds jd.
  const bool ahead = nodes.size() < 2 || nodes[1].t > nodes[0].t;
  std::size_t k = 0;
  if (nodes.size() > 1) {
    const auto after = ahead ? std::upper_bound(nodes.begin(), nodes.end(), jd,
                                                [](double t, const Node& n) { return t < n.t; })
                             : std::upper_bound(nodes.begin(), nodes.end(), jd,
                                                [](double t, const Node& n) { return t > n.t; });
    k = static_cast<std::size_t>(std::max<std::ptrdiff_t>(1, after - nodes.begin())) - 1;
    k = std::min(k, nodes.size() - 2);
  }
  if (nodes.size() == 1 || jd == nodes[k].t) return nodes[k].s;
  const Node& n0 = nodes[k];
  const Node& n1 = nodes[k + 1];
  const double gm = model_.gm_sun;
  const auto kepler_pull = [gm](const Vector3& r) {
    const double r2 = dot(r, r);
    return (-gm / (r2 * std::sqrt(r2))) * r;
  };
  const State k0 = conic_state(n0.conic, n0.t, gm);
  const State k1 = conic_state(n0.conic, n1.t, gm);
  const Vector3 p0 = n0.s.position - k0.position, v0 = n0.s.velocity - k0.velocity;
  const Vector3 p1 = n1.s.position - k1.position, v1 = n1.s.velocity - k1.velocity;
  const Vector3 a0 = n0.a - kepler_pull(k0.position), a1 = n1.a - kepler_pull(k1.position);
  const double h = n1.t - n0.t;
  const double s = (jd - n0.t) / h;
  const double s2 = s * s, s3 = s2 * s, s4 = s3 * s, s5 = s4 * s;
  const double h0 = 1.0 - 10.0 * s3 + 15.0 * s4 - 6.0 * s5;
  const double h1 = s - 6.0 * s3 + 8.0 * s4 - 3.0 * s5;
  const double h2 = 0.5 * (s2 - 3.0 * s3 + 3.0 * s4 - s5);
  const double h3 = 0.5 * (s3 - 2.0 * s4 + s5);
  const double h4 = -4.0 * s3 + 7.0 * s4 - 3.0 * s5;
  const double h5 = 10.0 * s3 - 15.0 * s4 + 6.0 * s5;
  const double d0 = -30.0 * s2 + 60.0 * s3 - 30.0 * s4;
  const double d1 = 1.0 - 18.0 * s2 + 32.0 * s3 - 15.0 * s4;
  const double d2 = 0.5 * (2.0 * s - 9.0 * s2 + 12.0 * s3 - 5.0 * s4);
  const double d3 = 0.5 * (3.0 * s2 - 8.0 * s3 + 5.0 * s4);
  const double d4 = -12.0 * s2 + 28.0 * s3 - 15.0 * s4;
  const double d5 = 30.0 * s2 - 60.0 * s3 + 30.0 * s4;
  const State on_conic = conic_state(n0.conic, jd, gm);
  State out;
  out.position = on_conic.position + (h0 * p0 + (h1 * h) * v0 + (h2 * h * h) * a0 + h5 * p1 +
                                      (h4 * h) * v1 + (h3 * h * h) * a1);
  out.velocity = on_conic.velocity + ((d0 / h) * p0 + d1 * v0 + (d2 * h) * a0 + (d5 / h) * p1 +
                                      d4 * v1 + (d3 * h) * a1);
  return out;
}

State Trajectory::state(double jd) {
  if (jd >= epoch()) {
    extend(forward_, *forward_stepper_, jd);
    return interpolate(forward_, jd);
  }
  extend(backward_, *backward_stepper_, jd);
  return interpolate(backward_, jd);
}

Vector3 Trajectory::position(double jd) { return state(jd).position; }

}  // namespace mpeph::perturbed
