#include "rows_arrays.h"

#include <pybind11/numpy.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

#include "rows/row_text.h"

namespace py = pybind11;

namespace mpeph::python {

namespace {

constexpr double kMissing = std::numeric_limits<double>::quiet_NaN();

// ASCII texts as a numpy array of fixed-width text (numpy's "U", a UCS-4
// code a character), the array numpy makes of Python's str of them.
py::array text_array(const std::vector<std::string>& texts) {
  std::size_t width = 1;
  for (const std::string& text : texts) width = std::max(width, text.size());
  const std::vector<py::ssize_t> shape = {static_cast<py::ssize_t>(texts.size())};
  py::array array(py::dtype("U" + std::to_string(width)), shape);
  auto* cells = static_cast<std::uint32_t*>(array.mutable_data());
  std::fill(cells, cells + texts.size() * width, 0u);
  for (std::size_t k = 0; k < texts.size(); ++k) {
    std::copy(texts[k].begin(), texts[k].end(), cells + k * width);
  }
  return array;
}

// The ISO text of each row's date: the plan's dates for each object that has
// rows (every object shares them); under a night, whose rows differ from
// object to object (its events), of each row.
py::array date_texts(const TablePlan& plan,
                     const std::vector<std::variant<ObjectRows, RequestError>>& objects) {
  std::vector<std::string> dates;
  const auto iso = [](double date) {
    std::string text;
    rows::append_iso_date(text, date);
    return text;
  };
  if (!plan.night) {
    for (const double date : plan.dates) dates.push_back(iso(date));
  }
  std::vector<std::string> texts;
  for (const auto& object : objects) {
    const ObjectRows* rows = std::get_if<ObjectRows>(&object);
    if (rows == nullptr) continue;
    if (!plan.night) {
      texts.insert(texts.end(), dates.begin(), dates.end());
      continue;
    }
    for (const rows::FullRow& row : rows->rows) texts.push_back(iso(row.jd));
  }
  return text_array(texts);
}

// The night's event of each row (empty on the rows of the table's dates).
py::array event_texts(const std::vector<std::variant<ObjectRows, RequestError>>& objects) {
  std::vector<std::string> texts;
  for (const auto& object : objects) {
    const ObjectRows* rows = std::get_if<ObjectRows>(&object);
    if (rows == nullptr) continue;
    for (const rows::FullRow& row : rows->rows) texts.emplace_back(row.event);
  }
  return text_array(texts);
}

}  // namespace

py::tuple rows_arrays(const TablePlan& plan,
                      const std::vector<std::variant<ObjectRows, RequestError>>& objects) {
  std::size_t total = 0;
  py::list names;
  py::list failures;
  std::vector<py::ssize_t> counts;
  for (std::size_t k = 0; k < objects.size(); ++k) {
    if (const ObjectRows* rows = std::get_if<ObjectRows>(&objects[k])) {
      total += rows->rows.size();
      names.append(py::bytes(rows->name));
      counts.push_back(static_cast<py::ssize_t>(rows->rows.size()));
    } else {
      const RequestError& error = std::get<RequestError>(objects[k]);
      failures.append(py::make_tuple(k, error.words, error.status));
    }
  }
  // The number columns are the rows of one array (one allocation however
  // many columns), each handed over as a view of its row.
  std::size_t numbers = 0;
  for (const rows::Column& column : plan.columns) {
    if (column.kind == rows::ColumnKind::number) ++numbers;
  }
  py::array_t<double> block({static_cast<py::ssize_t>(numbers), static_cast<py::ssize_t>(total)});
  double* cell = block.mutable_data();
  std::size_t number = 0;
  py::list keys;
  py::dict columns;
  for (const rows::Column& column : plan.columns) {
    const py::str key(std::string(column.key));
    keys.append(key);
    if (column.kind == rows::ColumnKind::date) {
      columns[key] = date_texts(plan, objects);
      continue;
    }
    if (column.kind == rows::ColumnKind::event) {
      columns[key] = event_texts(objects);
      continue;
    }
    if (column.kind != rows::ColumnKind::number) continue;
    for (const auto& object : objects) {
      const ObjectRows* rows = std::get_if<ObjectRows>(&object);
      if (rows == nullptr) continue;
      for (const rows::FullRow& row : rows->rows) {
        const std::optional<double> value = column.value(row);
        *cell++ = value && std::isfinite(*value) ? *value : kMissing;
      }
    }
    const auto row = static_cast<py::ssize_t>(number++);
    PyObject* view = PySequence_GetItem(block.ptr(), row);
    if (view == nullptr) throw py::error_already_set();
    columns[key] = py::reinterpret_steal<py::object>(view);
  }
  return py::make_tuple(keys, columns, names,
                        py::array_t<py::ssize_t>(counts.size(), counts.data()), failures);
}

}  // namespace mpeph::python
