#include "driver/run.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "astro/geocentric.h"
#include "astro/iau1976_precession.h"
#include "astro/observer.h"
#include "checked/checked_math.h"
#include "driver/diagnostics.h"
#include "driver/dialogue.h"
#include "driver/element_input.h"
#include "driver/element_set.h"
#include "driver/kept_rows.h"
#include "driver/night_lines.h"
#include "driver/night_rows.h"
#include "driver/observables.h"
#include "driver/perturbed_motion.h"
#include "driver/table_dates.h"
#include "elements/element_layouts.h"
#include "elements/element_record.h"
#include "ends/explain.h"
#include "ends/places.h"
#include "ends/run_end.h"
#include "fields/format.h"
#include "planets/theory.h"
#include "rows/columns.h"
#include "rows/full_row.h"
#include "rows/row_text.h"
#include "table/row_layout.h"
#include "table/sky_columns.h"
#include "table/table.h"
#include "table/table_output.h"
#include "text/site_text.h"
#include "units/console.h"
#include "units/table_file.h"

namespace mpeph::driver {

namespace {

using ends::EndKind;
using ends::RunEnd;
using fields::InItem;

constexpr std::string_view kTableFile = "EPH.OUT";
constexpr std::string_view kInputWrong = "Input wrong";
constexpr std::string_view kOrbitFailed = "Orbit solution failed to converge";

// The object's name line of the table.
constexpr fields::FormatLiteral kConsoleNameFormat{" (1X,A9)\r"};
constexpr fields::FormatLiteral kFileNameFormat{" (A9)\r"};
static_assert(fields::item_descriptor(kFileNameFormat.view(), 0).width ==
              static_cast<int>(elements::kNameLength));
// Under --site the name line records the site the table is computed for
// after the name field (table::kSiteMark), so that a reader of the table
// (mpeph-chart) need not be told it.
constexpr fields::FormatLiteral kConsoleSiteNameFormat{" (1X,A9,A)\r"};
constexpr fields::FormatLiteral kFileSiteNameFormat{" (A9,A)\r"};

// An open file descriptor, closed when it goes.
class FileHandle {
 public:
  explicit FileHandle(int fd) : fd_(fd) {}
  FileHandle(const FileHandle&) = delete;
  FileHandle& operator=(const FileHandle&) = delete;
  ~FileHandle() {
    if (fd_ >= 0) ::close(fd_);
  }
  int get() const { return fd_; }

 private:
  int fd_;
};

// A unit's file: the name its reports give, and the path opened.
struct UnitFile {
  std::string name;
  std::string path;
};

// The classic file of a unit, by the units' file-name rule, in the run's
// folder; or the file the command line names, taken as it is given (a
// relative path from the run's folder).
std::optional<UnitFile> unit_file(const RunEnvironment& environment, std::string_view classic,
                                  const std::optional<std::string>& given) {
  if (given) {
    const bool absolute = !given->empty() && given->front() == '/';
    return UnitFile{*given, absolute ? *given : environment.directory + "/" + *given};
  }
  const std::optional<std::string> name = units::unit_file_name(classic);
  if (!name) return std::nullopt;
  return UnitFile{*name, environment.directory + "/" + *name};
}

// Opens ELS.IN for reading: a missing file, a folder or one that cannot be
// read is "File not found".  On failure errno tells why (EISDIR for a folder).
int open_element_file(const UnitFile& file) {
  const int fd = ::open(file.path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return -1;
  struct stat info {};
  if (::fstat(fd, &info) != 0 || S_ISDIR(info.st_mode)) {
    const int reason = S_ISDIR(info.st_mode) ? EISDIR : errno;
    ::close(fd);
    errno = reason;
    return -1;
  }
  return fd;
}

// Everything a run holds once both units are open.
struct OpenRun {
  units::Console& console;
  units::InputUnit& elements_unit;
  units::OutputUnit& table_unit;
  ends::Interrupt* interrupt;
  const ErrorLines& errors;
  const RunOptions& options;
};

void stop_if_interrupted(const OpenRun& run) { ends::poll(run.interrupt); }

table::TableOutput table_output(const OpenRun& run) {
  return table::TableOutput{run.console, run.table_unit};
}

}  // namespace

RowModel row_model(const RunOptions& options) {
  RowModel model;
  model.universal_time = options.time_scale == TimeScale::universal;
  if (options.equinox == Equinox::j2000) model.to_j2000 = astro::precession_1950_to_j2000();
  if (options.site) model.site_fixed = astro::site_earth_fixed(*options.site);
  model.site = options.site;
  model.air = options.air;
  model.apparent = options.apparent;
  model.night_events = options.night.has_value();
  if (options.site || options.apparent) model.sky_axes = astro::precession_1950_to_j2000();
  return model;
}

astro::OrbitGeometry geometry_of(const elements::OrbitElements& e) {
  checked::clear_float_flags();
  const astro::OrbitGeometry geometry = astro::orbit_geometry(e.orbit);
  checked::check_float_flags(ends::place::kOrbitGeometry);
  return geometry;
}

// An element line whose epoch two-body motion moved there holds no
// osculating elements of that epoch: the planets cannot be integrated from it.
// So does an epoch beyond the years the planets' theories serve (a comet of
// a catalogue without an epoch takes its perihelion passage, which may lie
// centuries back).
std::optional<RunEnd> refused_for_the_planets(const std::string& name,
                                              const elements::OrbitElements& e) {
  if (perturbed_span_fault(TableSpan{e.epoch_jd, e.epoch_jd, kDefaultStepDays})) {
    return ends::plain_end(
        EndKind::input_wrong, {},
        ends::Cause::of("the epoch of the elements of " + name + ", " + date_words(e.epoch_jd) +
                        ", lies beyond " + std::to_string(planets::kFirstServedYear) + "-" +
                        std::to_string(planets::kLastServedYear) +
                        ", the years the planets' theories serve: --perturbed cannot start there"));
  }
  if (!e.epoch_moved) return std::nullopt;
  return ends::plain_end(
      EndKind::input_wrong, {},
      ends::Cause::of(name + " line 1 is marked (column 81) as moved to its epoch by two-body "
                             "motion, so its elements do not osculate there and --perturbed "
                             "cannot start from them",
                      "give the catalogue line itself with --elements, or write the line with "
                      "mpeph-els --epoch DATE, which integrates the orbit to that date"));
}

namespace {

// What the options change in every row; under --perturbed the motion is
// integrated from the elements' epoch as the rows ask for it.
RowModel row_model(const OpenRun& run, const elements::OrbitElements& e,
                   const astro::OrbitGeometry& geometry) {
  RowModel model = row_model(run.options);
  if (run.options.perturbed) {
    model.perturbed =
        std::make_shared<PerturbedMotion>(geometry, e.epoch_jd, nullptr, run.interrupt);
  }
  return model;
}

// The rows for programs: the header line of the columns in CSV, then one
// complete row per table date.
class ProgramRows {
 public:
  ProgramRows(const OpenRun& run, const elements::OrbitElements& e,
              const astro::OrbitGeometry& geometry, const RowModel& model)
      : out_(table_output(run)),
        model_(model),
        object_(row_object(e, geometry, model, run.interrupt)),
        writer_(run.options.format, rows::columns_for(model), rows::shown_name(e.name)) {}

  void write_header() {
    line_.clear();
    writer_.append_header(line_);
    if (!line_.empty()) table::write_plain_line(out_, line_);
  }

  // The row of a table date, or of the instant of a night's event.
  void write_row(double table_date, std::string_view event) {
    rows::FullRow row = rows::full_row(table_date, object_, model_);
    row.event = event;
    line_.clear();
    writer_.append_row(line_, row);
    table::write_plain_line(out_, line_);
  }

 private:
  table::TableOutput out_;
  const RowModel& model_;
  rows::RowObject object_;
  rows::RowWriter writer_;
  std::string line_;
};

// The failure of a row tells its date (the row's computation knows what
// failed); a table file that fails is told by what it keeps (finish).
template <typename Row>
void row_at(const OpenRun& run, double table_date, Row row) {
  stop_if_interrupted(run);
  try {
    row();
  } catch (RunEnd& end) {
    if (end.cause.during.empty() && end.kind != EndKind::interrupted && !run.table_unit.failed()) {
      end.cause.during = table_date_words(table_date);
    }
    throw;
  }
}

// The rows of the table, one per table date (table_dates.h); a night's rows
// for programs also one at each of its events (night_rows.h).
void write_rows(const OpenRun& run, const TableSpan& span, const elements::OrbitElements& e,
                const astro::OrbitGeometry& geometry) {
  const table::TableOutput out = table_output(run);
  const RowModel model = row_model(run, e, geometry);
  if (run.options.format != rows::Format::text) {
    ProgramRows program_rows(run, e, geometry, model);
    program_rows.write_header();
    std::vector<NightInstant> events;
    if (const std::optional<NightRequest>& night = run.options.night) {
      events = night_instants(
          *night, object_night_events(*night, run.options.air, geometry, model, run.interrupt));
    }
    for_each_row_instant(span, events, [&](double date, std::string_view event) {
      row_at(run, date, [&] { program_rows.write_row(date, event); });
    });
    return;
  }
  for_each_table_date(span, [&](double table_date, std::size_t row_number) {
    row_at(run, table_date, [&] {
      std::optional<table::SkyValues> sky;
      const table::EphemerisRow row =
          compute_observables(table_date, e, geometry, model, run.interrupt, sky);
      if (sky) {
        table::write_table_row(out, row, table::row_form(row_number),
                               table::sky_columns_text(*sky));
      } else {
        table::write_table_row(out, row, table::row_form(row_number));
      }
    });
  });
}

// The lines after the rows of a night's table.
void write_night_lines(const OpenRun& run, const elements::OrbitElements& e,
                       const astro::OrbitGeometry& geometry) {
  const NightRequest& request = *run.options.night;
  const NightEvents events = object_night_events(request, run.options.air, geometry,
                                                 row_model(run, e, geometry), run.interrupt);
  for (const std::string& line : night_lines(request, events, *run.options.site, e.name)) {
    table::write_long_line(table_output(run), line);
  }
}

// The run from the element line to the last row.  Its ordinary ends (no
// element line: the stop; an element line or an answer rejected: "Input
// wrong"; EPH.OUT that cannot be closed) are returned; the failures deep
// inside (a field, the arithmetic, the orbit) throw a RunEnd to the one catch
// site.  Returns nothing when the table was written to its last row.
// Two-body motion leaves the planets' pull out, and what that costs grows
// with the time from the elements' epoch (the MPC republishes elements every
// 200 days for it): a table that reaches farther from it gets a note.  A
// line whose epoch mpeph-els moved tells nothing of the time from its
// orbit's own epoch.
constexpr double kTwoBodyNoteDays = 200.0;

void note_far_from_epoch(const OpenRun& run, const elements::OrbitElements& object,
                         const TableSpan& span) {
  if (object.epoch_moved) return;
  const double before = object.epoch_jd - span.start_jd;
  const double after = span.end_jd - object.epoch_jd;
  const double days = std::max(before, after);
  if (!(days > kTwoBodyNoteDays)) return;
  const double farthest = after >= before ? span.end_jd : span.start_jd;
  run.errors.line("note: the table reaches " + date_words(farthest) + ", " +
                  fields::integer_words(static_cast<std::int32_t>(std::lround(days))) +
                  " days from the epoch of the elements (" + date_words(object.epoch_jd) +
                  "); two-body motion ignores the planets' pull (--perturbed integrates it)");
}

std::optional<RunEnd> run_table(const OpenRun& run) {
  std::variant<elements::OrbitElements, RunEnd> element =
      run.options.element_path ? named_element_set(run.elements_unit, run.options.object)
                               : element_set(run.elements_unit);
  if (RunEnd* end = std::get_if<RunEnd>(&element)) return std::move(*end);
  const elements::OrbitElements& elements = std::get<elements::OrbitElements>(element);
  if (run.options.perturbed) {
    if (auto refused = refused_for_the_planets(run.elements_unit.file_name(), elements))
      return refused;
  }
  DialogueOutcome dialogue = run.options.span ? DialogueOutcome{run.options.span, {}}
                                              : ask_dates_and_step(run.console, run.errors);
  stop_if_interrupted(run);
  if (!dialogue.span)
    return ends::plain_end(EndKind::input_wrong, {}, std::move(dialogue.rejection));
  const TableSpan& span = *dialogue.span;
  if (run.options.perturbed) {
    if (const auto fault = perturbed_span_fault(span)) {
      return ends::plain_end(EndKind::input_wrong, {}, ends::Cause::of(*fault));
    }
  }
  if (!run.options.perturbed) note_far_from_epoch(run, elements, span);
  const astro::OrbitGeometry geometry = geometry_of(elements);
  if (run.options.format == rows::Format::text) {
    if (run.options.site) {
      const std::string site = std::string(table::kSiteMark) + text::site_text(*run.options.site);
      const std::array<fields::OutItem, 2> items{fields::OutItem::of(elements.name),
                                                 fields::OutItem::of(site)};
      table::write_both(table_output(run), fields::format_of<kConsoleSiteNameFormat>(),
                        fields::format_of<kFileSiteNameFormat>(), items);
    } else {
      table::write_both(table_output(run), fields::format_of<kConsoleNameFormat>(),
                        fields::format_of<kFileNameFormat>(), elements.name);
    }
    const table::Equinox equinox =
        run.options.apparent ? table::Equinox::of_date : run.options.equinox;
    const table::PrintRecord header = table::header_line(run.options.time_scale, equinox);
    const std::string_view header_text(header.data(), header.size());
    if (run.options.site) {
      table::write_long_line(table_output(run),
                             std::string(header_text) + std::string(table::kSkyHeader));
    } else {
      table::write_table_line(table_output(run), header_text);
    }
  }
  write_rows(run, span, elements, geometry);
  stop_if_interrupted(run);
  if (run.options.night && run.options.format == rows::Format::text) {
    write_night_lines(run, elements, geometry);
  }
  if (!run.table_unit.close()) return run.table_unit.failure();
  run.console.write_stop_text();
  return std::nullopt;
}

// Ends the run for a signal: the rows written stay, EPH.OUT gets its Ctrl-Z
// (the rows for programs none), the console line left open is ended, and
// nothing else is written.
int finish_interrupted(const OpenRun& run, int signal_number) {
  run.table_unit.close();
  run.console.end_line();
  const bool classic = run.options.format == rows::Format::text;
  run.errors.line(ends::plain_words(ends::Cause::of(
      "ended by " + ends::signal_words(signal_number),
      run.table_unit.file_name() + (classic ? " keeps the lines written, closed with its Ctrl-Z"
                                            : " keeps the lines written"))));
  return kExitSignalBase + signal_number;
}

// Ends the run for a RunEnd: the console text of its kind, then EPH.OUT closed.
// Whatever end a signal brought about (a read it refused, a write it cut
// short), the run ends as interrupted.
int finish(const OpenRun& run, const RunEnd& end) {
  const int signal_number =
      end.kind == EndKind::interrupted ? end.code : ends::pending_signal(run.interrupt);
  if (signal_number != 0) return finish_interrupted(run, signal_number);
  if (run.table_unit.failed() && end.code == units::kCannotCreateCode) {
    ends::Cause cause = end.cause;
    cause.hint = kept_rows_words(run.table_unit, run.options.format);
    run.errors.line(ends::plain_words(cause));
  } else {
    run.errors.line(ends::plain_words(end));
  }
  switch (end.kind) {
    case EndKind::stop:
      run.table_unit.close();
      run.console.write_stop_text();
      return exit_status(end);
    case EndKind::input_wrong:
      run.table_unit.close();
      run.console.write_text(kInputWrong);
      run.console.write_stop_text();
      return exit_status(end);
    case EndKind::orbit_failure:
      run.table_unit.close();
      run.console.write_text(kOrbitFailed);
      run.console.write_stop_text();
      return exit_status(end);
    case EndKind::error_report:
    case EndKind::interrupted:
      break;
  }
  run.console.write_report(end);
  run.table_unit.close();
  return exit_status(end);
}

// The end of a run whose open of a unit failed: an open that a signal cut
// short (a FIFO with nobody at its other end) ends the run as interrupted,
// before any file is written; any other failure is the unit's report.
int failed_open(const RunEnvironment& environment, units::Console& console,
                const ErrorLines& errors, const std::string& name, const RunEnd& report) {
  if (const int signal_number = ends::pending_signal(environment.interrupt); signal_number != 0) {
    errors.line("ended by " + ends::signal_words(signal_number) + " while opening " + name +
                "; no file was written");
    return kExitSignalBase + signal_number;
  }
  errors.line(ends::plain_words(report));
  console.write_report(report);
  return kExitErrorReport;
}

// The run once its units are open.
int run_on_units(const RunEnvironment& environment, units::Console& console,
                 const ErrorLines& errors, units::ByteSource& element_source,
                 const std::string& element_name, units::ByteSink& table_sink,
                 const std::string& table_name) {
  units::InputUnit elements_unit(element_source, element_name);
  units::OutputUnit table_unit(table_sink, table_name,
                               environment.options.format == rows::Format::text
                                   ? units::LineForm::classic
                                   : units::LineForm::plain);
  const OpenRun run{console, elements_unit,      table_unit, environment.interrupt,
                    errors,  environment.options};
  try {
    const std::optional<RunEnd> end = run_table(run);
    return end ? finish(run, *end) : kExitTableWritten;
  } catch (const RunEnd& end) {
    return finish(run, end);
  }
}

// The element line from standard input: no file to open, the console's own
// input stream (no dialogue reads it then).
constexpr std::string_view kStandardInputName = "standard input";

int run_with_units(const RunEnvironment& environment, units::Console& console,
                   const ErrorLines& errors, const UnitFile& element_file,
                   const UnitFile& table_file) {
  const bool element_from_input = environment.options.element_path == kStandardInputPath;
  const std::string element_name =
      element_from_input ? std::string(kStandardInputName) : element_file.name;
  const std::string& table_name = table_file.name;
  FileHandle element_fd(element_from_input ? -1 : open_element_file(element_file));
  const int element_error = errno;
  if (!element_from_input && element_fd.get() < 0) {
    return failed_open(
        environment, console, errors, element_name,
        ends::unit_failure(
            units::kFileNotFoundCode, ends::kClassFileNotFound, element_name,
            ends::Cause::system("cannot open " + element_name + " for reading", element_error)));
  }
  const units::TableFile table =
      units::open_table_file(table_file.path, element_from_input ? STDIN_FILENO : element_fd.get());
  FileHandle table_fd(table.fd);
  if (table_fd.get() < 0) {
    // A file that cannot be created, one that another run holds, or the
    // element file itself: the same report, the line tells which.
    return failed_open(
        environment, console, errors, table_name,
        ends::unit_failure(
            units::kCannotCreateCode, ends::kClassDeviceFull, table_name,
            ends::Cause::of(units::table_refusal_words(table, table_name, element_name))));
  }
  units::FdSource element_fd_source(element_fd.get(), environment.interrupt);
  units::ByteSource& element_source =
      element_from_input ? environment.console_in : element_fd_source;
  units::FdSink table_sink(table_fd.get(), environment.interrupt);
  return run_on_units(environment, console, errors, element_source, element_name, table_sink,
                      table_name);
}

// The console and standard error of a run: the run `body` gets them, and
// the console is flushed after it.  A console lost during a run that would
// otherwise end well makes its status the error report's.
template <typename Body>
int with_console(const RunEnvironment& environment, const std::string& table_name, Body body) {
  units::Console console(environment.console_in, environment.console_out,
                         environment.console_is_terminal);
  if (environment.options.format != rows::Format::text) console.keep_to_data();
  const ErrorLines errors(environment.error_out);
  console.on_loss([&errors, &table_name](int system_error) {
    errors.line(ends::plain_words(ends::Cause::system(
        "standard output can no longer be written", system_error,
        "the console shows nothing more; the run goes on, and the table still goes into " +
            table_name)));
  });
  int status = body(console, errors);
  console.flush();
  if (console.broken() && (status == kExitTableWritten || status == kExitInputRejected)) {
    status = kExitErrorReport;
  }
  return status;
}

}  // namespace

int exit_status(const RunEnd& end) {
  switch (end.kind) {
    case EndKind::stop:
    case EndKind::input_wrong:
      return kExitInputRejected;
    case EndKind::orbit_failure:
      return kExitOrbitFailure;
    case EndKind::interrupted:
      return kExitSignalBase + end.code;
    case EndKind::error_report:
      break;
  }
  return end.input_rejected ? kExitInputRejected : kExitErrorReport;
}

ElementLine read_element_line(units::ByteSource& source) {
  units::InputUnit unit(source, std::string(kElementFile));
  try {
    std::variant<elements::OrbitElements, RunEnd> element = element_set(unit);
    if (RunEnd* end = std::get_if<RunEnd>(&element)) {
      return ElementLine{std::nullopt, ends::printable(ends::plain_words(*end)), exit_status(*end)};
    }
    return ElementLine{
        std::move(std::get<elements::OrbitElements>(element)), {}, kExitTableWritten};
  } catch (const RunEnd& end) {
    return ElementLine{std::nullopt, ends::printable(ends::plain_words(end)), exit_status(end)};
  }
}

int run_ephemeris_on(const RunEnvironment& environment, units::ByteSource& elements,
                     units::ByteSink& table) {
  const std::string element_name =
      environment.options.element_path.value_or(std::string(kElementFile));
  const std::string table_name(kTableFile);
  return with_console(environment, table_name,
                      [&](units::Console& console, const ErrorLines& errors) {
                        return run_on_units(environment, console, errors, elements, element_name,
                                            table, table_name);
                      });
}

int run_ephemeris(const RunEnvironment& environment) {
  const RunOptions& options = environment.options;
  const std::optional<UnitFile> element_file =
      unit_file(environment, kElementFile, options.element_path);
  const std::optional<UnitFile> table_file = unit_file(environment, kTableFile, options.table_path);
  const std::string table_name = table_file ? table_file->name : std::string(kTableFile);
  return with_console(
      environment, table_name, [&](units::Console& console, const ErrorLines& errors) {
        if (!element_file || !table_file) {
          const std::string name(element_file ? kTableFile : kElementFile);
          const RunEnd report = ends::unit_failure(
              units::kFileNameCode, ends::kClassFileName, name,
              ends::Cause::of("the file name " + ends::quoted(name) +
                              " is not a name of up to 8 characters and an extension of up to 3"));
          errors.line(ends::plain_words(report));
          console.write_report(report);
          return kExitErrorReport;
        }
        return run_with_units(environment, console, errors, *element_file, *table_file);
      });
}

}  // namespace mpeph::driver
