/*
 * Turns the words of the command line into the options of a run, or into one error line.
 * parse_command_line splits each argument into option and value, take_value checks and stores that
 * value, and check_combinations judges the options together once all are read, so their order does
 * not matter. Given carries what has to wait until then: which options were seen, their text for
 * messages, the dates, the step and the weather. The checks return an error text, or nullopt when
 * all is well, while the readers of numbers return nullopt on failure. The first fault ends the
 * reading.
 */
#include "driver/options.h"

#include <array>

#include "driver/diagnostics.h"
#include "driver/table_dates.h"
#include "ends/explain.h"
#include "planets/theory.h"
#include "text/date_text.h"
#include "text/number_text.h"
#include "text/site_text.h"
#include "time/calendar.h"

namespace mpeph::driver {

namespace {

constexpr double kHoursPerDay = 24.0;
constexpr double kMinutesPerDay = 1440.0;

// An argument quoted for the error line, its control characters shown.
std::string quoted(std::string_view text) { return ends::quoted(ends::printable(text)); }

// The options and whether each takes a value.
struct OptionName {
  std::string_view name;
  bool takes_value;
};
// The rows stand in the order of OptionIndex, whose enumerators index this table and the arrays in
// Given. A new option must go into the same position in both, and needs its case in take_value.
constexpr auto kOptions = std::to_array<OptionName>({{"--elements", true},
                                                     {"--output", true},
                                                     {"--from", true},
                                                     {"--to", true},
                                                     {"--step", true},
                                                     {"--equinox", true},
                                                     {"--ut", false},
                                                     {"--site", true},
                                                     {"--pressure", true},
                                                     {"--temperature", true},
                                                     {"--apparent", false},
                                                     {"--night", true},
                                                     {"--min-altitude", true},
                                                     {"--twilight", true},
                                                     {"--object", true},
                                                     {"--format", true},
                                                     {"--perturbed", false}});
// Unscoped and based on std::size_t, so that the enumerators serve directly as array indices and
// as the cases of take_value's switch.
enum OptionIndex : std::size_t {
  kElements,
  kOutput,
  kFrom,
  kTo,
  kStep,
  kEquinox,
  kUt,
  kSite,
  kPressure,
  kTemperature,
  kApparent,
  kNight,
  kMinAltitude,
  kTwilight,
  kObject,
  kFormat,
  kPerturbed
};

// What the options say, before their combinations are checked.
struct Given {
  std::array<bool, kOptions.size()> seen{};
  // Views into the caller's arguments, not copies, so the argument strings must outlive this
  // struct.
  std::array<std::string_view, kOptions.size()> text{};
  double from_jd = 0.0;
  double to_jd = 0.0;
  double step_days = kDefaultStepDays;
  // Left empty unless given: the standard values depend on the site's height, which may be read
  // later, so check_sky fills the gaps.
  std::optional<double> pressure_hpa;
  std::optional<double> temperature_c;
};

// A decimal number of the command line within [low, high].
std::optional<double> number_within(std::string_view text, double low, double high) {
  const std::optional<double> value = text::plain_decimal(text, true);
  // The limits themselves are accepted: 90 is a valid --min-altitude, 90.5 is not.
  if (!value || *value < low || *value > high) return std::nullopt;
  return value;
}

// Reads the value of one option into `options`/`given`; the error line when
// the value is malformed.
std::optional<std::string> take_value(std::size_t option, std::string_view value,
                                      RunOptions& options, Given& given) {
  const std::string name(kOptions[option].name);
  const std::string bad = name + " " + quoted(value) + ": ";
  switch (option) {
    case kElements:
    case kOutput:
      if (value.empty()) return bad + "not a file name";
      // The name for standard input is meaningful only when reading, so --elements accepts it and
      // --output refuses it.
      if (option == kOutput && value == kStandardInputPath) {
        return bad + "the console shows the table already; name a file";
      }
      (option == kElements ? options.element_path : options.table_path) = std::string(value);
      return std::nullopt;
    case kFrom:
    case kTo: {
      const std::optional<double> jd = text::parse_date(value);
      if (!jd) return bad + "not a date of the calendar (" + std::string(text::kDateForms) + ")";
      (option == kFrom ? given.from_jd : given.to_jd) = *jd;
      return std::nullopt;
    }
    case kStep: {
      const std::optional<double> step = parse_step(value);
      if (!step) return bad + "not a positive number of days (or of hours with h, minutes with m)";
      given.step_days = *step;
      return std::nullopt;
    }
    case kEquinox:
      if (value == "2000") {
        options.equinox = Equinox::j2000;
      } else if (value == "1950") {
        options.equinox = Equinox::b1950;
      } else {
        return bad + "the equinox is 2000 or 1950";
      }
      return std::nullopt;
    case kSite: {
      const std::optional<Site> site = text::parse_site(value);
      if (!site) {
        return bad +
               "not LAT,LON[,HEIGHT] (latitude -90 to 90, longitude -180 to 360 east, "
               "height -1000 to 100000 m)";
      }
      options.site = *site;
      // A site puts the table in UT even without --ut. No option sets the scale back, so giving
      // both has the same effect in either order.
      options.time_scale = TimeScale::universal;
      return std::nullopt;
    }
    case kUt:
      options.time_scale = TimeScale::universal;
      return std::nullopt;
    case kPressure:
      given.pressure_hpa = number_within(value, 0.0, sky::kMaxPressureHpa);
      if (!given.pressure_hpa) return bad + "not a pressure of 0 to 1200 hPa (0: no refraction)";
      return std::nullopt;
    case kTemperature:
      given.temperature_c = number_within(value, sky::kMinTemperatureC, sky::kMaxTemperatureC);
      if (!given.temperature_c) return bad + "not a temperature of -100 to 60 C";
      return std::nullopt;
    case kApparent:
      options.apparent = true;
      return std::nullopt;
    case kNight: {
      // Text of any length but ten is refused here, even in a form that parse_date would take for
      // --from or --to.
      const std::optional<double> jd = value.size() == 10 ? text::parse_date(value) : std::nullopt;
      if (!jd) return bad + "not a day of the calendar (YYYY-MM-DD)";
      // --night, --min-altitude and --twilight each create the request if it is not there yet, so
      // the first to come makes it and the others add to it. check_sky later refuses the last two
      // without --night.
      if (!options.night) options.night = NightRequest{};
      options.night->day_start = *jd;
      options.night->date_text = std::string(value);
      return std::nullopt;
    }
    case kMinAltitude: {
      const std::optional<double> altitude = number_within(value, -90.0, 90.0);
      if (!altitude) return bad + "not an altitude of -90 to 90 degrees";
      if (!options.night) options.night = NightRequest{};
      options.night->min_altitude_deg = *altitude;
      return std::nullopt;
    }
    case kTwilight: {
      const auto twilight = value == "civil"          ? std::optional(sky::Twilight::civil)
                            : value == "nautical"     ? std::optional(sky::Twilight::nautical)
                            : value == "astronomical" ? std::optional(sky::Twilight::astronomical)
                                                      : std::nullopt;
      if (!twilight) return bad + "the twilight is civil, nautical or astronomical";
      if (!options.night) options.night = NightRequest{};
      options.night->twilight = *twilight;
      return std::nullopt;
    }
    case kObject:
      // This catches an empty value as well as one of spaces only, since the search finds nothing
      // in either.
      if (value.find_first_not_of(' ') == std::string_view::npos) return bad + "not a name";
      options.object = std::string(value);
      return std::nullopt;
    case kFormat:
      if (value == "text") {
        options.format = Format::text;
      } else if (value == "csv") {
        options.format = Format::csv;
      } else if (value == "json") {
        options.format = Format::json;
      } else {
        return bad + "the format is text, csv or json";
      }
      return std::nullopt;
    case kPerturbed:
      options.perturbed = true;
      return std::nullopt;
  }
  return std::nullopt;
}

// The line for a row whose date would not print as a date, naming the
// option that brings it: the initial date, the final date, or the step that
// lands a row there.
std::string unprintable_row_words(const Given& given, const TableSpan& span,
                                  const UnprintableRow& row) {
  std::string words;
  const std::string row_words =
      "row " + std::to_string(row.k + 1) + ", " + date_words(row.jd) + ",";
  // The order of the tests decides which option is blamed. Row 0 lies on the initial date, so
  // --from is at fault even if the row is also past the end; then a row past the end points to
  // --to, and what remains is due to the step. row.k counts from 0, so k = 4 is printed as row 5.
  if (row.k == 0) {
    words = "--from " + quoted(given.text[kFrom]) + ": its row";
  } else if (row.past_end) {
    words =
        "--to " + quoted(given.text[kTo]) + ": " + (row.jd == span.end_jd ? "its row" : row_words);
  } else {
    words = "--step " + quoted(given.text[kStep]) + ": " + row_words;
  }
  words += " would be dated " + ends::quoted(row.label) + ", ";
  if (row.past_end) {
    return words + "which is no date: the last date a row can show is 9999 12 31.99 (23:52)";
  }
  return words +
         "a day the calendar reform left out (1582 October 5 to 14): the last 0.005 day of "
         "October 4 rounds into it";
}

// The combinations that the options forbid, once all are read.
// The combinations of the sky's options, and the night they ask for.
std::optional<std::string> check_sky(const Given& given, RunOptions& options) {
  const auto& seen = given.seen;
  for (const std::size_t option : {kPressure, kTemperature, kNight}) {
    if (seen[option] && !seen[kSite]) {
      return std::string(kOptions[option].name) + " needs --site (the sky of a place)";
    }
  }
  for (const std::size_t option : {kMinAltitude, kTwilight}) {
    if (seen[option] && !seen[kNight]) {
      return std::string(kOptions[option].name) + " needs --night";
    }
  }
  if (seen[kApparent] && seen[kEquinox]) {
    return std::string(
        "--apparent refers the places to the true equator and equinox of date; leave out "
        "--equinox");
  }
  if (seen[kNight] && (seen[kFrom] || seen[kTo])) {
    return std::string("--night sets the table's dates; leave out --from and --to");
  }
  if (!options.site) return std::nullopt;
  // The standard air for the site's height comes first and the given values replace it one by one,
  // so --pressure alone keeps the standard temperature. plan_night needs the result, because
  // refraction shifts the sunset.
  options.air = sky::standard_atmosphere(options.site->height_m);
  if (given.pressure_hpa) options.air.pressure_hpa = *given.pressure_hpa;
  if (given.temperature_c) options.air.temperature_c = *given.temperature_c;
  if (!options.night) return std::nullopt;
  // A night has its own default of 10 minutes; the default already in given.step_days belongs to
  // tables with --from and --to.
  const double step = seen[kStep] ? given.step_days : kNightStepDays;
  TableSpan span;
  if (auto bad = plan_night(*options.site, options.air, step, *options.night, span)) return bad;
  // A night of half a day at a step of 0.00000001 day would make 50 million rows and is refused
  // before the span is stored.
  if ((span.end_jd - span.start_jd) / span.step_days >= kMaxTableRows) {
    return "--step " + quoted(given.text[kStep]) + ": the table would have more than 10000000 rows";
  }
  options.span = span;
  return std::nullopt;
}

std::optional<std::string> check_combinations(const Given& given, RunOptions& options) {
  const auto& seen = given.seen;
  if (auto bad = check_sky(given, options)) return bad;
  if (seen[kObject] && !seen[kElements]) {
    return std::string("--object needs --elements FILE, the catalogue to pick the object from");
  }
  // The night has already set the span, so the rules below must be skipped: they would refuse
  // --night with --step for want of --from.
  if (seen[kNight]) return std::nullopt;
  if (seen[kTo] && !seen[kFrom]) return std::string("--to needs --from");
  if (seen[kStep] && !seen[kFrom]) return std::string("--step needs --from and --to");
  if (seen[kFrom] && !seen[kTo]) return std::string("--from needs --to");
  if (!seen[kFrom] && options.format != Format::text) {
    // Rows for programs never ask: the dialogue's default table.
    options.span = TableSpan{kDefaultStartJd, kDefaultEndJd, kDefaultStepDays};
    return std::nullopt;
  }
  // Standard input cannot supply both the element line and the answers about the dates. The csv
  // and json formats have returned above with the default span, so they do not meet this rule.
  if (options.element_path == kStandardInputPath && !seen[kFrom]) {
    return std::string(
        "--elements - reads the element line from standard input, so the dates must come "
        "from --from and --to");
  }
  // The span stays unset here, which leaves the dates to be asked for.
  if (!seen[kFrom]) return std::nullopt;
  if (given.from_jd > given.to_jd) {
    return "--from " + quoted(given.text[kFrom]) + " is after --to " + quoted(given.text[kTo]);
  }
  // A step of 0.000001m is about 0.0000000007 day and is refused; 0.00001m, about 0.000000007 day,
  // passes on to the count of rows.
  if (given.step_days < kFinalDateTolerance) {
    return "--step " + quoted(given.text[kStep]) +
           ": shorter than 0.000000001 day (86 microseconds), finer than the table's dates can "
           "tell apart";
  }
  // With the default step no table of years 0 to 9999 comes near the limit.
  const TableSpan span{given.from_jd, given.to_jd, given.step_days, DateRule::multiples_of_step};
  // The quotient is tested first, and the rows are counted exactly only when it is below the
  // limit. Over 3653 days a step of 1m gives about 5.3 million rows and passes, while 0.5m gives
  // about 10.5 million and is refused. Written as a negated "less than", the test also refuses a
  // quotient that is not a number.
  if (!((span.end_jd + final_date_tolerance(span) - span.start_jd) / span.step_days <
        kMaxTableRows) ||
      static_cast<double>(multiple_rows(span)) > kMaxTableRows) {
    return "--step " + quoted(given.text[kStep]) + ": the table would have more than 10000000 rows";
  }
  if (const std::optional<UnprintableRow> row = first_unprintable_row(span)) {
    return unprintable_row_words(given, span, *row);
  }
  options.span = span;
  if (options.perturbed) return perturbed_span_fault(*options.span);
  return std::nullopt;
}

}  // namespace

std::optional<std::string> perturbed_span_fault(const TableSpan& span) {
  const double first = time::calendar_to_jd(planets::kFirstServedYear, 1, 1.0);
  const double end = time::calendar_to_jd(planets::kLastServedYear + 1, 1, 1.0);
  // The end is 0h of the January 1 after the last served year and is itself excluded, so all of
  // that year's December 31 is allowed. If the last year were 2100, a table could run up to, but
  // not onto, 2101 January 1.
  if (span.start_jd >= first && span.end_jd < end) return std::nullopt;
  return "--perturbed: the table's dates must lie in " + std::to_string(planets::kFirstServedYear) +
         "-" + std::to_string(planets::kLastServedYear) + ", the years the planets' theories serve";
}

namespace {

std::optional<std::size_t> option_index(std::string_view name) {
  for (std::size_t i = 0; i < kOptions.size(); ++i) {
    // Only the full name matches; a shortened option is reported as an unexpected argument.
    if (kOptions[i].name == name) return i;
  }
  return std::nullopt;
}

CommandLine error_line(std::string text) {
  // Starts from a fresh CommandLine, so options read before the fault do not reach the caller.
  CommandLine line;
  line.kind = CommandLine::Kind::error;
  line.error = "mpeph: " + text + std::string(kSeeHelp);
  return line;
}

CommandLine unexpected(std::string_view argument) {
  return error_line("unexpected argument " + quoted(argument));
}

}  // namespace

std::optional<double> parse_step(std::string_view text) {
  double per_day = 1.0;
  if (!text.empty() && (text.back() == 'h' || text.back() == 'm')) {
    // The number is divided by the units in a day: 6h is 6 / 24 = 0.25 day and 90m is 90 / 1440 =
    // 0.0625 day. Without a letter the number is in days.
    per_day = text.back() == 'h' ? kHoursPerDay : kMinutesPerDay;
    text.remove_suffix(1);
  }
  const std::optional<double> value = text::plain_decimal(text, false);
  if (!value || !(*value > 0.0)) return std::nullopt;
  const double days = *value / per_day;
  // Tested again because a tiny positive number can underflow to zero in the division, and a zero
  // step would never advance the table.
  if (!(days > 0.0)) return std::nullopt;
  return days;
}

CommandLine parse_command_line(std::span<const std::string_view> arguments) {
  CommandLine line;
  if (arguments.empty()) return line;
  const std::string_view first = arguments[0];
  // These words count only as the first argument and must stand alone. Further on they are not in
  // the table of options and end as unexpected arguments.
  if (first == "--help" || first == "-h" || first == "--version") {
    if (arguments.size() > 1) return unexpected(arguments[1]);
    line.kind = first == "--version" ? CommandLine::Kind::version : CommandLine::Kind::help;
    return line;
  }
  Given given;
  for (std::size_t k = 0; k < arguments.size(); ++k) {
    const std::string_view argument = arguments[k];
    // Splits at the first equals sign, so --elements=a=b gives the value a=b. With no sign the
    // position is npos, and substr then takes the whole argument as the name.
    const std::size_t equals = argument.rfind("--", 0) == 0 ? argument.find('=') : argument.npos;
    const std::optional<std::size_t> option = option_index(argument.substr(0, equals));
    if (!option) return unexpected(argument);
    const std::string name(kOptions[*option].name);
    if (given.seen[*option]) return error_line(name + " given twice");
    given.seen[*option] = true;
    std::string_view value;
    if (equals != argument.npos) {
      if (!kOptions[*option].takes_value) return error_line(name + " takes no value");
      value = argument.substr(equals + 1);
    } else if (kOptions[*option].takes_value) {
      // A following word that starts with two dashes is taken for the next option, so the value is
      // missing. One dash is allowed, which lets "--temperature -5" and "--elements -" through; a
      // value that does start with two dashes can be given after an equals sign.
      if (k + 1 == arguments.size() || arguments[k + 1].rfind("--", 0) == 0) {
        return error_line(name + " needs a value");
      }
      // Advancing k here keeps the loop from reading the value as an option of its own.
      value = arguments[++k];
    }
    given.text[*option] = value;
    if (const auto bad = take_value(*option, value, line.options, given)) return error_line(*bad);
  }
  if (const auto bad = check_combinations(given, line.options)) return error_line(*bad);
  return line;
}

}  // namespace mpeph::driver
