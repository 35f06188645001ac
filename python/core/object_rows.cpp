#include "object_rows.h"

#include <algorithm>
#include <atomic>
#include <exception>
#include <mutex>
#include <thread>

#include "driver/run.h"
#include "driver/table_dates.h"
#include "ends/explain.h"
#include "rows/row_text.h"

namespace mpeph::python {

namespace {

RequestError error_of(const ends::RunEnd& end) {
  return RequestError{ends::printable(ends::plain_words(end)), driver::exit_status(end)};
}

}  // namespace

TablePlan table_plan(const driver::RunOptions& options) {
  TablePlan plan;
  plan.span = *options.span;
  plan.model = driver::row_model(options);
  plan.columns = rows::columns_for(plan.model);
  driver::for_each_table_date(
      plan.span, [&plan](double date, std::size_t /*row_number*/) { plan.dates.push_back(date); });
  return plan;
}

std::variant<ObjectRows, RequestError> object_rows(const ElementSet& set, const TablePlan& plan) {
  ObjectRows result;
  result.name = std::string(rows::shown_name(set.elements.name));
  try {
    const astro::OrbitGeometry geometry = driver::geometry_of(set.elements);
    const rows::RowObject object = rows::two_body_object(set.elements, geometry);
    result.rows.reserve(plan.dates.size());
    for (const double date : plan.dates) {
      try {
        result.rows.push_back(rows::full_row(date, object, plan.model));
      } catch (ends::RunEnd& end) {
        if (end.cause.during.empty()) end.cause.during = driver::table_date_words(date);
        throw;
      }
    }
  } catch (const ends::RunEnd& end) {
    return error_of(end);
  }
  return result;
}

void on_threads(std::size_t count, unsigned threads, const std::function<void(std::size_t)>& work) {
  std::atomic<std::size_t> next{0};
  std::exception_ptr failure;
  std::mutex failure_lock;
  const auto worker = [&] {
    for (std::size_t k = next++; k < count; k = next++) {
      try {
        work(k);
      } catch (...) {
        const std::lock_guard<std::mutex> hold(failure_lock);
        if (!failure) failure = std::current_exception();
        next = count;
      }
    }
  };
  const std::size_t helpers = std::min<std::size_t>(threads == 0 ? 1 : threads, count);
  std::vector<std::thread> pool;
  for (std::size_t t = 1; t < helpers; ++t) pool.emplace_back(worker);
  worker();
  for (std::thread& thread : pool) thread.join();
  if (failure) std::rethrow_exception(failure);
}

std::vector<std::variant<ObjectRows, RequestError>> objects_rows(
    std::span<const ElementSet* const> sets, const TablePlan& plan, unsigned threads) {
  std::vector<std::variant<ObjectRows, RequestError>> results(sets.size());
  on_threads(sets.size(), threads,
             [&](std::size_t k) { results[k] = object_rows(*sets[k], plan); });
  return results;
}

}  // namespace mpeph::python
