// The complete rows of a table, computed as `mpeph --format csv` computes
// them (the same dates, the same rows, the same ends), for one object or for
// many at once on several threads.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <variant>
#include <vector>

#include "driver/options.h"
#include "element_set.h"
#include "ends/interrupt.h"
#include "planets/planet_cache.h"
#include "rows/columns.h"
#include "rows/full_row.h"
#include "run_options.h"

namespace mpeph::python {

// What every object of a table shares: its dates, what the options change
// in each row, and its columns.
struct TablePlan {
  driver::TableSpan span;
  rows::RowModel model;
  std::vector<rows::Column> columns;
  std::vector<double> dates;  // the table dates, in the table's time scale
  // The planets' pull (--perturbed): each object's motion integrated from
  // its epoch through the dates in their order, the Earth from the planets'
  // theory.
  bool perturbed = false;
  // The night of --night: its rows are the table's dates and, for each
  // object, a row at each of its events (driver/night_rows.h), its dates not
  // cut in parts.
  std::optional<driver::NightRequest> night;
  // Tells whether the caller asks the rows to stop (its signals): every
  // object's rows then end at once, as interrupted (status 128 + the
  // signal's number).  Null: nothing asks.
  ends::Interrupt* interrupt = nullptr;
};

// The plan of a table of these options (which hold a span).
TablePlan table_plan(const driver::RunOptions& options);

struct ObjectRows {
  std::string name;  // the name as the rows show it
  std::vector<rows::FullRow> rows;
};

// The rows of one object.  A table the program would not finish gives the
// words of its line on standard error and its exit status instead.
std::variant<ObjectRows, RequestError> object_rows(const ElementSet& set, const TablePlan& plan);
// The rows of the plan's dates first to last - 1 alone.  planets: the
// planets' places under the planets' pull, shared with the other objects
// that this thread tables (their segments fixed, the values are the same
// doubles as a cache of the object's own); null gives the object its own.
std::variant<ObjectRows, RequestError> object_rows(
    const ElementSet& set, const TablePlan& plan, std::size_t first, std::size_t last,
    const std::shared_ptr<planets::PlanetCache>& planets = nullptr);

// The rows of many objects, each as object_rows gives them, computed on
// `threads` threads (at least one): many objects an object a thread, a few
// objects of many dates in parts of their dates.  Under the planets' pull
// the objects of one thread share its planets' places, so that a batch
// fits the planets' segments about once a thread.
std::vector<std::variant<ObjectRows, RequestError>> objects_rows(
    std::span<const ElementSet* const> sets, const TablePlan& plan, unsigned threads);

// Runs work(k) for k = 0 .. count-1 on `threads` threads, each k once; the
// first exception thrown by any is thrown again once all have stopped.
void on_threads(std::size_t count, unsigned threads, const std::function<void(std::size_t)>& work);
// The same, work(k, worker) told which of the threads runs it (0 .. the
// threads used - 1), so that what a thread keeps for its items is its own.
void on_threads(std::size_t count, unsigned threads,
                const std::function<void(std::size_t, std::size_t)>& work);

}  // namespace mpeph::python
