// The compiled part of the Python module mpeph (imported as mpeph._mpeph):
// the element sets and the tables, over the program's own libraries.  The
// package's __init__.py gives them their Python face (dates of every kind,
// the columns as a table, the catalogue in chunks).
#include <pybind11/pybind11.h>
#include <pybind11/stl.h>

#include <optional>
#include <string>
#include <variant>

#include "classic_text.h"
#include "element_set.h"
#include "run_options.h"

namespace py = pybind11;
using namespace mpeph::python;

namespace {

// mpeph.Error, a ValueError: made once when the module is imported.
PyObject* g_error_type = nullptr;

constexpr const char* kErrorDoc =
    "A request the program refuses or a table it cannot finish.\n"
    "\n"
    "A ValueError.  str(error) is the line the mpeph program writes on standard\n"
    "error for the same input (without its leading 'mpeph: '); `status` is the\n"
    "program's exit status for it (1 input rejected, 2 error report or a wrong\n"
    "argument, 3 orbit solution failed).";

[[noreturn]] void raise_error(const RequestError& error) {
  py::object type = py::reinterpret_borrow<py::object>(g_error_type);
  py::object instance = type(error.words);
  instance.attr("status") = error.status;
  PyErr_SetObject(g_error_type, instance.ptr());
  throw py::error_already_set();
}

template <typename T>
T value_or_raise(std::variant<T, RequestError> result) {
  if (RequestError* error = std::get_if<RequestError>(&result)) raise_error(*error);
  return std::move(std::get<T>(result));
}

ElementSet from_els(const std::string& line) {
  return value_or_raise(element_set_of_els_line(line));
}

TableRequest request_of(const DateArgument& start, const DateArgument& stop,
                        const StepArgument& step, const std::string& equinox, bool ut,
                        const std::optional<std::string>& site) {
  return TableRequest{start, stop, step, equinox, ut, site};
}

std::string table_text(const ElementSet& set, const DateArgument& start, const DateArgument& stop,
                       const StepArgument& step, const std::string& equinox, bool ut,
                       const std::optional<std::string>& site, bool console) {
  const TableRequest request = request_of(start, stop, step, equinox, ut, site);
  std::variant<ClassicText, RequestError> text;
  {
    py::gil_scoped_release free;
    std::variant<mpeph::driver::RunOptions, RequestError> options = run_options(request);
    if (RequestError* error = std::get_if<RequestError>(&options)) {
      text = *error;
    } else {
      text = classic_text(set, std::get<mpeph::driver::RunOptions>(options));
    }
  }
  ClassicText result = value_or_raise(std::move(text));
  return console ? result.console : result.table_file;
}

}  // namespace

PYBIND11_MODULE(_mpeph, m) {
  m.doc() = "The compiled core of mpeph; use the package mpeph.";
  m.attr("__version__") = MPEPH_VERSION;
  g_error_type = PyErr_NewExceptionWithDoc("mpeph.Error", kErrorDoc, PyExc_ValueError, nullptr);
  m.add_object("Error", py::handle(g_error_type));

  py::class_<ElementSet>(m, "ElementSet", "An object's decoded elements.")
      .def_property_readonly(
          "name", [](const ElementSet& s) { return s.elements.name; },
          "The name field as the table's heading shows it (nine characters).")
      .def_property_readonly(
          "els_line", [](const ElementSet& s) { return s.els_line; },
          "The ELS.IN line the elements were read from.");

  m.def("from_els", &from_els, py::arg("line"),
        "The elements of an ELS.IN line (its first line), read and tested as the program "
        "reads ELS.IN.");
  m.def("table_text", &table_text, py::arg("elements"), py::arg("start"), py::arg("stop"),
        py::arg("step"), py::arg("equinox"), py::arg("ut"), py::arg("site"), py::arg("console"),
        "The classic table from the program's own run, as EPH.OUT or the console holds it.");
}
