#include "rows_arrays.h"

#include <pybind11/numpy.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <string>

#include "rows/row_text.h"

namespace py = pybind11;

namespace mpeph::python {

namespace {

constexpr double kMissing = std::numeric_limits<double>::quiet_NaN();

// Texts as a numpy array of fixed-width bytes.
py::array bytes_array(const std::vector<std::string>& texts) {
  std::size_t width = 1;
  for (const std::string& text : texts) width = std::max(width, text.size());
  const std::vector<py::ssize_t> shape = {static_cast<py::ssize_t>(texts.size())};
  py::array array(py::dtype("S" + std::to_string(width)), shape);
  char* cells = static_cast<char*>(array.mutable_data());
  std::memset(cells, 0, texts.size() * width);
  for (std::size_t k = 0; k < texts.size(); ++k) {
    std::memcpy(cells + k * width, texts[k].data(), texts[k].size());
  }
  return array;
}

// The ISO text of each table date; under a night, whose rows differ from
// object to object (its events), of each row.
py::array date_texts(const TablePlan& plan,
                     const std::vector<std::variant<ObjectRows, RequestError>>& objects) {
  std::vector<std::string> texts;
  const auto add = [&texts](double date) {
    std::string text;
    rows::append_iso_date(text, date);
    texts.push_back(std::move(text));
  };
  if (!plan.night) {
    for (const double date : plan.dates) add(date);
  }
  for (const auto& object : objects) {
    const ObjectRows* rows = plan.night ? std::get_if<ObjectRows>(&object) : nullptr;
    if (rows == nullptr) continue;
    for (const rows::FullRow& row : rows->rows) add(row.jd);
  }
  return bytes_array(texts);
}

// The night's event of each row (empty on the rows of the table's dates).
py::array event_texts(const std::vector<std::variant<ObjectRows, RequestError>>& objects) {
  std::vector<std::string> texts;
  for (const auto& object : objects) {
    const ObjectRows* rows = std::get_if<ObjectRows>(&object);
    if (rows == nullptr) continue;
    for (const rows::FullRow& row : rows->rows) texts.emplace_back(row.event);
  }
  return bytes_array(texts);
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
    py::array_t<double> values(static_cast<py::ssize_t>(total));
    double* cell = values.mutable_data();
    for (const auto& object : objects) {
      const ObjectRows* rows = std::get_if<ObjectRows>(&object);
      if (rows == nullptr) continue;
      for (const rows::FullRow& row : rows->rows) {
        const std::optional<double> value = column.value(row);
        *cell++ = value && std::isfinite(*value) ? *value : kMissing;
      }
    }
    columns[key] = values;
  }
  return py::make_tuple(keys, columns, names,
                        py::array_t<py::ssize_t>(counts.size(), counts.data()), failures);
}

}  // namespace mpeph::python
