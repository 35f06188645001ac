// The compiled part of the Python module mpeph (imported as mpeph._mpeph):
// the element sets and the tables, over the program's own libraries.  The
// package's __init__.py gives them their Python face (dates of every kind,
// the columns as a table, the catalogue in chunks).
#include <pybind11/pybind11.h>
#include <pybind11/stl.h>

#include <algorithm>
#include <optional>
#include <string>
#include <tuple>
#include <variant>

#include "classic_text.h"
#include "element_set.h"
#include "keyword_elements.h"
#include "object_rows.h"
#include "rows_arrays.h"
#include "run_options.h"
#include "signal_watch.h"
#include "time/calendar.h"

namespace py = pybind11;
using namespace mpeph::python;

namespace {

// mpeph.Error, a ValueError: made once when the module is imported.
PyObject* g_error_type = nullptr;

constexpr const char* kErrorDoc =
    "A request the program refuses or a table it cannot finish.\n"
    "\n"
    "A ValueError.  str(error) is the line the mpeph program writes on standard\n"
    "error for the same input (without its leading 'mpeph: '; where it says to\n"
    "convert a catalogue's line with mpeph-els, it adds that\n"
    "mpeph.Elements.from_mpc reads it); `status` is the program's exit status\n"
    "for it (1 input rejected, 2 error report or a wrong argument, 3 orbit\n"
    "solution failed).";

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

// A thread costs more to start than a few lines or rows take: work is shared
// out in parts of at least these.
constexpr std::size_t kLinesPerThread = 64;
constexpr std::size_t kRowsPerThread = 2048;

// Work that may take longer than a moment: computed on a thread of its own
// while the caller's thread looks for Ctrl-C (signal_watch.h).  The thread
// costs some 0.8 ms a call (measured at 2048 rows on one thread: 14.2 ms
// watched beside 13.5 ms); below these a call ends within a tenth of a
// second or so on one thread, and Ctrl-C is noticed as it returns.
constexpr std::size_t kWatchedLines = 20000;
constexpr std::size_t kWatchedRows = 16384;

// The rows of the options' table, as its span counts them.
std::size_t rows_of(const mpeph::driver::RunOptions& options) {
  if (!options.span) return 0;
  const mpeph::driver::TableSpan& span = *options.span;
  return static_cast<std::size_t>((span.end_jd - span.start_jd) / span.step_days) + 1;
}

unsigned useful_threads(unsigned threads, std::size_t work, std::size_t per_thread) {
  const std::size_t parts = 1 + work / per_thread;
  return static_cast<unsigned>(std::min<std::size_t>(std::max(threads, 1u), parts));
}

ElementSet from_els(const std::string& line) {
  return value_or_raise(element_set_of_els_line(line));
}

ElementSet from_mpc(const std::string& line) {
  return value_or_raise(element_set_of_mpc_line(line, std::string(kCatalogueName), 1));
}

// The set of elements given by keywords: read from the catalogue line or
// the ELS.IN line they make (keyword_elements.h).
ElementSet from_keywords(const KeywordOrbit& orbit) {
  const std::string line = value_or_raise(element_line_of(orbit));
  if (orbit.b1950) return value_or_raise(element_set_of_els_line(line));
  return value_or_raise(element_set_of_mpc_line(line, std::string(kCatalogueName), 1));
}

// Element sets of many lines, on `threads` threads: (sets, failures), the
// failures as (index, words, status).  mpc: catalogue lines, line numbers[k]
// of the file `file`; else ELS.IN lines.
py::tuple element_sets(const std::vector<std::string>& lines, bool mpc, const std::string& file,
                       const std::vector<std::size_t>& numbers, unsigned threads) {
  std::vector<std::variant<ElementSet, RequestError>> sets(lines.size());
  SignalWatch watch;
  run_watched(lines.size() >= kWatchedLines, watch, [&] {
    on_threads(lines.size(), useful_threads(threads, lines.size(), kLinesPerThread),
               [&](std::size_t k) {
                 if (watch.pending() != 0) return;  // the call raises what the signal raised
                 sets[k] = mpc ? element_set_of_mpc_line(lines[k], file, numbers.at(k))
                               : element_set_of_els_line(lines[k]);
               });
  });
  py::list made;
  py::list failures;
  for (std::size_t k = 0; k < sets.size(); ++k) {
    if (ElementSet* set = std::get_if<ElementSet>(&sets[k])) {
      made.append(py::cast(std::move(*set)));
    } else {
      const RequestError& error = std::get<RequestError>(sets[k]);
      failures.append(py::make_tuple(k, error.words, error.status));
    }
  }
  return py::make_tuple(made, failures);
}

// A date or step the package may leave out (None).
using Date = std::optional<DateArgument>;
using Step = std::optional<StepArgument>;
// The sky's settings as the package gives them: (apparent, night, pressure,
// temperature, min_altitude, twilight), each but the first text or None.
using Sky =
    std::tuple<bool, std::optional<std::string>, std::optional<std::string>,
               std::optional<std::string>, std::optional<std::string>, std::optional<std::string>>;

TableRequest request_of(const Date& start, const Date& stop, const Step& step,
                        const std::string& equinox, bool ut, const std::optional<std::string>& site,
                        bool perturbed, const Sky& sky, bool rows) {
  const auto& [apparent, night, pressure, temperature, min_altitude, twilight] = sky;
  return TableRequest{
      start,     stop, step,
      equinox,   ut,   site,
      perturbed, rows, SkyRequest{apparent, night, pressure, temperature, min_altitude, twilight}};
}

std::string table_text(const ElementSet& set, const Date& start, const Date& stop, const Step& step,
                       const std::string& equinox, bool ut, const std::optional<std::string>& site,
                       bool perturbed, const Sky& sky, bool console) {
  const TableRequest request =
      request_of(start, stop, step, equinox, ut, site, perturbed, sky, false);
  const mpeph::driver::RunOptions options = value_or_raise(run_options(request));
  std::variant<ClassicText, RequestError> text;
  SignalWatch watch;
  run_watched(rows_of(options) >= kWatchedRows, watch,
              [&] { text = classic_text(set, options, &watch); });
  ClassicText result = value_or_raise(std::move(text));
  return console ? result.console : result.table_file;
}

// The rows of the objects' tables as arrays (rows_arrays.h), on `threads`
// threads without the interpreter's lock.
py::tuple table_rows(const py::list& sets, const Date& start, const Date& stop, const Step& step,
                     const std::string& equinox, bool ut, const std::optional<std::string>& site,
                     bool perturbed, const Sky& sky, unsigned threads) {
  std::vector<const ElementSet*> objects;
  objects.reserve(sets.size());
  for (const py::handle set : sets) objects.push_back(&set.cast<const ElementSet&>());
  const TableRequest request =
      request_of(start, stop, step, equinox, ut, site, perturbed, sky, true);
  const mpeph::driver::RunOptions options = value_or_raise(run_options(request));
  std::optional<TablePlan> plan;
  std::vector<std::variant<ObjectRows, RequestError>> rows;
  SignalWatch watch;
  {
    py::gil_scoped_release free;
    plan = table_plan(options);
  }
  plan->interrupt = &watch;
  const std::size_t work = objects.size() * plan->dates.size();
  run_watched(work >= kWatchedRows, watch, [&] {
    rows = objects_rows(objects, *plan, useful_threads(threads, work, kRowsPerThread));
  });
  return rows_arrays(*plan, rows);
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
          "The ELS.IN line the elements were read from.")
      .def_property_readonly(
          "mpc_line", [](const ElementSet& s) { return s.mpc_line; },
          "The catalogue line the elements came from, or an empty text.")
      .def_property_readonly(
          "H", [](const ElementSet& s) { return s.elements.abs_magnitude; },
          "H, the absolute magnitude (a comet's M1).")
      .def_property_readonly(
          "G", [](const ElementSet& s) { return s.elements.slope; },
          "G, the slope parameter (a comet's slope n).")
      .def_property_readonly(
          "q", [](const ElementSet& s) { return s.elements.orbit.q; },
          "q, the perihelion distance, AU.")
      .def_property_readonly(
          "e", [](const ElementSet& s) { return s.elements.orbit.e; }, "e, the eccentricity.")
      .def_property_readonly(
          "i", [](const ElementSet& s) { return s.elements.orbit.inclination; },
          "i, the inclination, degrees (ecliptic and equinox 1950.0).")
      .def_property_readonly(
          "node", [](const ElementSet& s) { return s.elements.orbit.node; },
          "The longitude of the ascending node, degrees (ecliptic and equinox 1950.0).")
      .def_property_readonly(
          "peri", [](const ElementSet& s) { return s.elements.orbit.arg_perihelion; },
          "The argument of perihelion, degrees (ecliptic and equinox 1950.0).")
      .def_property_readonly(
          "perihelion_jd",
          [](const ElementSet& s) {
            const auto& t = s.elements.orbit.perihelion;
            return mpeph::time::calendar_to_jd(t.year, t.month, t.day);
          },
          "T, the perihelion passage, Julian Date (ephemeris time).");

  m.def("from_els", &from_els, py::arg("line"),
        "The elements of an ELS.IN line (its first line), read and tested as the program "
        "reads ELS.IN.");
  m.def("from_mpc", &from_mpc, py::arg("line"),
        "The elements of a line of MPCORB.DAT or CometEls.txt, at their own epoch.");
  m.def(
      "from_keywords",
      [](const std::string& designation, bool comet, bool b1950, double abs_magnitude,
         std::optional<double> slope, std::optional<DateArgument> epoch, double arg_perihelion,
         double node, double inclination, double eccentricity, double mean_anomaly,
         double semimajor_axis, const DateArgument& perihelion_time, double perihelion_distance) {
        return from_keywords(KeywordOrbit{designation, comet, b1950, abs_magnitude, slope, epoch,
                                          arg_perihelion, node, inclination, eccentricity,
                                          mean_anomaly, semimajor_axis, perihelion_time,
                                          perihelion_distance});
      },
      py::arg("designation"), py::arg("comet"), py::arg("b1950"), py::arg("H"), py::arg("slope"),
      py::arg("epoch"), py::arg("peri"), py::arg("node"), py::arg("i"), py::arg("e"), py::arg("M"),
      py::arg("a"), py::arg("T"), py::arg("q"),
      "The elements given by keywords, read from the catalogue line (or, of 1950.0, the "
      "ELS.IN line) they make.");
  m.def("element_sets", &element_sets, py::arg("lines"), py::arg("mpc"), py::arg("file"),
        py::arg("numbers"), py::arg("threads"), "Element sets of many lines: (sets, failures).");
  m.def("table_text", &table_text, py::arg("elements"), py::arg("start"), py::arg("stop"),
        py::arg("step"), py::arg("equinox"), py::arg("ut"), py::arg("site"), py::arg("perturbed"),
        py::arg("sky"), py::arg("console"),
        "The classic table from the program's own run, as EPH.OUT or the console holds it.");
  m.def("table_rows", &table_rows, py::arg("sets"), py::arg("start"), py::arg("stop"),
        py::arg("step"), py::arg("equinox"), py::arg("ut"), py::arg("site"), py::arg("perturbed"),
        py::arg("sky"), py::arg("threads"),
        "The complete rows of the objects' tables as columns: (keys, columns, names, counts, "
        "failures).");
}
