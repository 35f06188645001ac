// The rows of objects as numpy arrays, a column each.
#pragma once

#include <pybind11/pybind11.h>

#include <variant>
#include <vector>

#include "object_rows.h"

namespace mpeph::python {

// The columns of the rows of the objects that have them, in the plan's
// order: a numpy float64 array per number column (NaN where the row has no
// value; the columns are views of the rows of one array), the date column as
// numpy text ("U") of each row's ISO date, the event column as numpy text of
// each row's event (empty on a table date), the name column as a list of the
// objects' names and an array of their row counts; and the
// objects that have none: (index, words, status).  Returns the tuple
// (keys, columns, names, counts, failures).
pybind11::tuple rows_arrays(const TablePlan& plan,
                            const std::vector<std::variant<ObjectRows, RequestError>>& objects);

}  // namespace mpeph::python
