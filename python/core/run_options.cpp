#include "run_options.h"

#include <array>
#include <charconv>
#include <cmath>
#include <string_view>

#include "driver/run.h"
#include "ends/explain.h"
#include "rows/row_text.h"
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

bool is_julian_date(const std::optional<DateArgument>& date) {
  return date && std::holds_alternative<double>(*date);
}

// The text of a date for the command line; a Julian Date stands in as the
// other date's text, so that the two make no mistake between them.
std::string date_text(const DateArgument& date, const std::optional<DateArgument>& other) {
  if (const std::string* text = std::get_if<std::string>(&date)) return *text;
  if (other) {
    if (const std::string* text = std::get_if<std::string>(&*other)) return *text;
  }
  return std::string(kStandInDate);
}

// The words that name a date of the request: the text given, or the Julian
// Date as its shortest number ("1e+300", not three hundred digits).
std::string date_words(const DateArgument& date) {
  if (const std::string* text = std::get_if<std::string>(&date)) {
    return ends::quoted(ends::printable(*text));
  }
  return ends::quoted(number_words(std::get<double>(date)));
}

std::optional<RequestError> julian_date_error(const char* option,
                                              const std::optional<DateArgument>& given) {
  if (!is_julian_date(given)) return std::nullopt;
  const DateArgument& date = *given;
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

std::string number_words(double value) {
  if (!std::isfinite(value)) return fixed_text(value);
  std::string text;
  rows::append_number(text, value);
  return text;
}

std::variant<driver::RunOptions, RequestError> run_options(const TableRequest& request) {
  // The options' words, then the command line of them.
  std::vector<std::string> words;
  const auto option = [&words](const char* name, const std::optional<std::string>& value) {
    if (!value) return;
    words.emplace_back(name);
    words.push_back(*value);
  };
  const auto flag = [&words](const char* name, bool given) {
    if (given) words.emplace_back(name);
  };
  if (request.start) option("--from", date_text(*request.start, request.stop));
  if (request.stop) option("--to", date_text(*request.stop, request.start));
  const std::optional<std::string> step =
      request.step ? std::optional(step_text(*request.step)) : std::nullopt;
  option("--step", step);
  if (request.equinox != "1950") option("--equinox", request.equinox);
  flag("--ut", request.ut);
  flag("--perturbed", request.perturbed);
  if (request.rows) option("--format", "csv");
  option("--site", request.site);
  const SkyRequest& sky = request.sky;
  flag("--apparent", sky.apparent);
  option("--night", sky.night);
  option("--pressure", sky.pressure);
  option("--temperature", sky.temperature);
  option("--min-altitude", sky.min_altitude);
  option("--twilight", sky.twilight);
  const std::vector<std::string_view> arguments(words.begin(), words.end());
  if (auto error = julian_date_error("--from", request.start)) return *error;
  if (auto error = julian_date_error("--to", request.stop)) return *error;
  driver::CommandLine line = driver::parse_command_line(arguments);
  if (line.kind == driver::CommandLine::Kind::error) return command_line_error(line.error);
  if (!is_julian_date(request.start) && !is_julian_date(request.stop)) return line.options;
  // Julian Dates: the span the command line would have formed from them
  // (the command line has both dates, or it was refused).
  driver::TableSpan& span = *line.options.span;
  if (is_julian_date(request.start)) span.start_jd = std::get<double>(*request.start);
  if (is_julian_date(request.stop)) span.end_jd = std::get<double>(*request.stop);
  if (span.start_jd > span.end_jd) {
    return RequestError{
        "--from " + date_words(*request.start) + " is after --to " + date_words(*request.stop),
        driver::kExitErrorReport};
  }
  if (request.perturbed) {
    if (auto fault = driver::perturbed_span_fault(span)) {
      return command_line_error(*fault + std::string(driver::kSeeHelp));
    }
  }
  if ((span.end_jd - span.start_jd) / span.step_days >= driver::kMaxTableRows) {
    return RequestError{"--step " + ends::quoted(ends::printable(step.value_or(std::string()))) +
                            ": the table would have more than 10000000 rows",
                        driver::kExitErrorReport};
  }
  return line.options;
}

}  // namespace mpeph::python
