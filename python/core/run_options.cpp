#include "run_options.h"

#include <array>
#include <charconv>
#include <cmath>
#include <string_view>

#include "driver/run.h"
#include "ends/explain.h"
#include "time/calendar.h"

namespace mpeph::python {

namespace {

// A date that the date grammar reads, standing in for two Julian Dates
// while the other settings are read.
constexpr std::string_view kStandInDate = "2000-01-01";

// The years a table's dates may lie in: those the date grammar writes.
constexpr std::int32_t kFirstYear = 0;
constexpr std::int32_t kYearAfterLast = 10000;

RequestError command_line_error(const std::string& line) {
  return RequestError{words_of_line(line), driver::kExitErrorReport};
}

std::string step_text(const StepArgument& step) {
  if (const std::string* text = std::get_if<std::string>(&step)) return *text;
  return fixed_text(std::get<double>(step));
}

// The text of a date for the command line; a Julian Date stands in as the
// other date's text, so that the two make no mistake between them.
std::string date_text(const DateArgument& date, const DateArgument& other) {
  if (const std::string* text = std::get_if<std::string>(&date)) return *text;
  if (const std::string* text = std::get_if<std::string>(&other)) return *text;
  return std::string(kStandInDate);
}

// The words that name a date of the request: the text given, or the Julian
// Date as a number.
std::string date_words(const DateArgument& date) {
  return ends::quoted(ends::printable(std::holds_alternative<std::string>(date)
                                          ? std::get<std::string>(date)
                                          : fixed_text(std::get<double>(date))));
}

std::optional<RequestError> julian_date_error(const char* option, const DateArgument& date) {
  if (!std::holds_alternative<double>(date)) return std::nullopt;
  const double jd = std::get<double>(date);
  static const double first = time::calendar_to_jd(kFirstYear, 1, time::kFirstDay);
  static const double after_last = time::calendar_to_jd(kYearAfterLast, 1, time::kFirstDay);
  if (!std::isfinite(jd) || jd < first || jd >= after_last) {
    return RequestError{std::string(option) + " " + date_words(date) +
                            ": not a Julian Date of the years 0000 to 9999",
                        driver::kExitErrorReport};
  }
  return std::nullopt;
}

}  // namespace

std::string words_of_line(std::string_view line) {
  constexpr std::string_view kProgramPrefix = "mpeph: ";
  while (!line.empty() && line.back() == '\n') line.remove_suffix(1);
  if (line.rfind(kProgramPrefix, 0) == 0) line.remove_prefix(kProgramPrefix.size());
  return std::string(line);
}

std::string fixed_text(double value) {
  std::array<char, 512> buffer{};
  const auto [end, ec] =
      std::to_chars(buffer.data(), buffer.data() + buffer.size(), value, std::chars_format::fixed);
  if (ec != std::errc()) return "nan";
  return std::string(buffer.data(), end);
}

std::variant<driver::RunOptions, RequestError> run_options(const TableRequest& request) {
  const std::array<std::string, 5> texts = {
      date_text(request.start, request.stop), date_text(request.stop, request.start),
      step_text(request.step), request.equinox, request.site.value_or(std::string())};
  std::vector<std::string_view> arguments = {"--from", texts[0], "--to",      texts[1],
                                             "--step", texts[2], "--equinox", texts[3]};
  if (request.ut) arguments.push_back("--ut");
  if (request.perturbed) arguments.push_back("--perturbed");
  if (request.rows) {
    arguments.push_back("--format");
    arguments.push_back("csv");
  }
  if (request.site) {
    arguments.push_back("--site");
    arguments.push_back(texts[4]);
  }
  if (auto error = julian_date_error("--from", request.start)) return *error;
  if (auto error = julian_date_error("--to", request.stop)) return *error;
  driver::CommandLine line = driver::parse_command_line(arguments);
  if (line.kind == driver::CommandLine::Kind::error) return command_line_error(line.error);
  if (std::holds_alternative<std::string>(request.start) &&
      std::holds_alternative<std::string>(request.stop)) {
    return line.options;
  }
  // Julian Dates: the span the command line would have formed from them.
  driver::TableSpan& span = *line.options.span;
  if (std::holds_alternative<double>(request.start))
    span.start_jd = std::get<double>(request.start);
  if (std::holds_alternative<double>(request.stop)) span.end_jd = std::get<double>(request.stop);
  if (span.start_jd > span.end_jd) {
    return RequestError{
        "--from " + date_words(request.start) + " is after --to " + date_words(request.stop),
        driver::kExitErrorReport};
  }
  if (request.perturbed) {
    if (auto fault = driver::perturbed_span_fault(span)) {
      return command_line_error(*fault + std::string(driver::kSeeHelp));
    }
  }
  if ((span.end_jd - span.start_jd) / span.step_days >= driver::kMaxTableRows) {
    return RequestError{"--step " + ends::quoted(ends::printable(texts[2])) +
                            ": the table would have more than 10000000 rows",
                        driver::kExitErrorReport};
  }
  return line.options;
}

}  // namespace mpeph::python
