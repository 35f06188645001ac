#include "object_rows.h"

#include <algorithm>
#include <atomic>
#include <exception>
#include <memory>
#include <mutex>
#include <thread>

#include "driver/night_rows.h"
#include "driver/observables.h"
#include "driver/perturbed_motion.h"
#include "driver/run.h"
#include "driver/table_dates.h"
#include "ends/explain.h"
#include "rows/row_text.h"
#include "shared_suns.h"

namespace mpeph::python {

namespace {

// The objects from which a batch shares the Sun's places.
constexpr std::size_t kObjectsSharingSuns = 4;
// The fewest rows of a part of an object's dates that a thread takes.
constexpr std::size_t kRowsPerPart = 1024;

RequestError error_of(const ends::RunEnd& end) {
  return RequestError{ends::printable(ends::plain_words(end)), driver::exit_status(end)};
}

}  // namespace

TablePlan table_plan(const driver::RunOptions& options) {
  TablePlan plan;
  plan.span = *options.span;
  plan.model = driver::row_model(options);
  plan.columns = rows::columns_for(plan.model);
  plan.perturbed = options.perturbed;
  plan.night = options.night;
  driver::for_each_table_date(
      plan.span, [&plan](double date, std::size_t /*row_number*/) { plan.dates.push_back(date); });
  return plan;
}

std::variant<ObjectRows, RequestError> object_rows(const ElementSet& set, const TablePlan& plan) {
  return object_rows(set, plan, 0, plan.dates.size());
}

std::variant<ObjectRows, RequestError> object_rows(
    const ElementSet& set, const TablePlan& plan, std::size_t first, std::size_t last,
    const std::shared_ptr<planets::PlanetCache>& planets) {
  ObjectRows result;
  result.name = std::string(rows::shown_name(set.elements.name));
  try {
    driver::RowModel model;
    static_cast<rows::RowModel&>(model) = plan.model;
    if (plan.perturbed) {
      const std::string file(set.mpc_line.empty() ? driver::kElementFile : kCatalogueName);
      if (auto refused = driver::refused_for_the_planets(file, set.elements)) throw *refused;
    }
    const astro::OrbitGeometry geometry = driver::geometry_of(set.elements);
    if (plan.perturbed) {
      model.perturbed = std::make_shared<driver::PerturbedMotion>(geometry, set.elements.epoch_jd,
                                                                  planets, plan.interrupt);
    }
    const rows::RowObject object =
        driver::row_object(set.elements, geometry, model, plan.interrupt);
    const auto row_at = [&](double date, std::string_view event) {
      ends::poll(plan.interrupt);
      try {
        result.rows.push_back(rows::full_row(date, object, model));
        result.rows.back().event = event;
      } catch (ends::RunEnd& end) {
        if (end.cause.during.empty()) end.cause.during = driver::table_date_words(date);
        throw;
      }
    };
    if (plan.night) {
      // The night's dates and its events, as --night --format csv writes them.
      const std::vector<driver::NightInstant> events = driver::night_instants(
          *plan.night,
          driver::object_night_events(*plan.night, model.air, geometry, model, plan.interrupt));
      driver::for_each_row_instant(plan.span, events, row_at);
      return result;
    }
    result.rows.reserve(last - first);
    for (std::size_t k = first; k < last; ++k) row_at(plan.dates[k], {});
  } catch (const ends::RunEnd& end) {
    return error_of(end);
  }
  return result;
}

void on_threads(std::size_t count, unsigned threads, const std::function<void(std::size_t)>& work) {
  on_threads(count, threads, [&work](std::size_t k, std::size_t /*worker*/) { work(k); });
}

void on_threads(std::size_t count, unsigned threads,
                const std::function<void(std::size_t, std::size_t)>& work) {
  std::atomic<std::size_t> next{0};
  std::exception_ptr failure;
  std::mutex failure_lock;
  const auto worker = [&](std::size_t number) {
    for (std::size_t k = next++; k < count; k = next++) {
      try {
        work(k, number);
      } catch (...) {
        const std::lock_guard<std::mutex> hold(failure_lock);
        if (!failure) failure = std::current_exception();
        next = count;
      }
    }
  };
  const std::size_t helpers = std::min<std::size_t>(threads == 0 ? 1 : threads, count);
  std::vector<std::thread> pool;
  for (std::size_t t = 1; t < helpers; ++t) pool.emplace_back(worker, t);
  worker(0);
  for (std::thread& thread : pool) thread.join();
  if (failure) std::rethrow_exception(failure);
}

std::vector<std::variant<ObjectRows, RequestError>> objects_rows(
    std::span<const ElementSet* const> sets, const TablePlan& plan, unsigned threads) {
  // The Sun's places serve every object; for a few objects they would cost
  // more than they save.
  std::optional<SharedSuns> suns;
  TablePlan shared = plan;
  if (sets.size() >= kObjectsSharingSuns && !plan.perturbed) {
    suns.emplace(plan.dates, plan.model);
    shared.model.suns = &*suns;
  }
  // The work in parts of an object's dates, so that the threads share out a
  // few objects of many dates as well as many objects: each part its rows.
  const std::size_t dates = plan.dates.size();
  // An integrated motion runs once through an object's dates, from its
  // epoch: its rows are not cut in parts.
  const std::size_t parts_per_object =
      sets.empty() || sets.size() >= threads || plan.perturbed || plan.night
          ? 1
          : std::clamp<std::size_t>(dates / kRowsPerPart, 1, threads / sets.size() + 1);
  const std::size_t part_dates =
      (dates + parts_per_object - 1) / std::max<std::size_t>(1, parts_per_object);
  std::vector<std::variant<ObjectRows, RequestError>> parts(sets.size() * parts_per_object);
  // Each thread's planets' places, made when it first tables a perturbed
  // object and used by that thread alone.
  std::vector<std::shared_ptr<planets::PlanetCache>> planets(
      std::max<std::size_t>(1, std::min<std::size_t>(threads, parts.size())));
  on_threads(parts.size(), threads, [&](std::size_t k, std::size_t worker) {
    std::shared_ptr<planets::PlanetCache>& mine = planets.at(worker);
    if (plan.perturbed && !mine) mine = std::make_shared<planets::PlanetCache>();
    const std::size_t first = std::min(dates, (k % parts_per_object) * part_dates);
    parts[k] = object_rows(*sets[k / parts_per_object], shared, first,
                           std::min(dates, first + part_dates), mine);
  });
  // An object's rows are its parts' in order; its first part that fails is
  // its end, as the program's table ends at its first row that fails.
  std::vector<std::variant<ObjectRows, RequestError>> results(sets.size());
  for (std::size_t object = 0; object < sets.size(); ++object) {
    ObjectRows rows;
    for (std::size_t p = 0; p < parts_per_object; ++p) {
      auto& part = parts[object * parts_per_object + p];
      if (std::holds_alternative<RequestError>(part)) {
        results[object] = std::move(part);
        break;
      }
      ObjectRows& piece = std::get<ObjectRows>(part);
      if (p == 0) {
        rows = std::move(piece);
      } else {
        rows.rows.insert(rows.rows.end(), piece.rows.begin(), piece.rows.end());
      }
      if (p + 1 == parts_per_object) results[object] = std::move(rows);
    }
  }
  return results;
}

}  // namespace mpeph::python
