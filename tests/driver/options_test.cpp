/*
 * Checks how the command line is turned into run options, and which single message a wrong one
 * gets. Each test gives parse a list of arguments and reads the resulting CommandLine, whose kind
 * says whether the options or the error text matter. Accepted lines are checked for the values
 * they set and the defaults they leave alone, rejected ones for their exact wording. Dates and
 * steps are judged together as well as singly, because a valid start, end and step can still give
 * too many rows or a row whose printed date does not exist.
 */
#include "driver/options.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "time/calendar.h"

namespace mpeph::driver {
namespace {

// A step is plain decimal digits with at most one point, optionally followed directly by h or m,
// which divide the number by 24 or 1440: 6h is 0.25 day. Signs, exponents, blanks and other units
// are refused.
TEST(CommandLineStep, DaysHoursAndMinutes) {
  struct Case {
    const char* text;
    double days;
  };
  for (const Case& c : std::vector<Case>{{"10", 10.0},
                                         {"2.5", 2.5},
                                         {".5", 0.5},
                                         {"5.", 5.0},
                                         {"0.001", 0.001},
                                         {"250", 250.0},
                                         {"6h", 0.25},
                                         {"1.5h", 1.5 / 24.0},
                                         {"30m", 30.0 / 1440.0},
                                         {"1m", 1.0 / 1440.0}}) {
    const std::optional<double> days = parse_step(c.text);
    // Stops the test before the value is read, since reading an empty optional is undefined.
    ASSERT_TRUE(days.has_value()) << c.text;
    EXPECT_DOUBLE_EQ(*days, c.days) << c.text;
  }
  // The long strings probe the limits of double: a 1 with 400 zeros is too large to hold, and a 1
  // after 400 decimal zeros is too small and would read as 0. The last two are 5e-324, which is
  // above zero as a number but becomes 0 once divided by 24 or 1440.
  for (const std::string& text : std::vector<std::string>{
           "", "0", "0.0", "0h", "00m", "-1", "+1", "1e3", "1E3", "inf", "nan", "h", "m", ".", ".h",
           "5d", "5 h", "5hh", "1.2.3", " 5", "5 ", "0x10", "1,5", "1" + std::string(400, '0'),
           "0." + std::string(400, '0') + "1",
           // The least subnormal number of hours
           // or minutes is no day at all.
           "0." + std::string(323, '0') + "5h", "0." + std::string(323, '0') + "5m"}) {
    EXPECT_FALSE(parse_step(text).has_value()) << text;
  }
}

// Takes the arguments without the program name. They are views, so the text they point to has to
// outlive the call; the string literals used here do.
CommandLine parse(std::vector<std::string_view> arguments) { return parse_command_line(arguments); }

TEST(CommandLine, NoArgumentsIsTheClassicRun) {
  const CommandLine line = parse({});
  EXPECT_EQ(line.kind, CommandLine::Kind::run);
  // The four optionals are joined so that any one of them being set fails the check. An empty span
  // leaves the dates to the dialogue.
  EXPECT_FALSE(line.options.element_path || line.options.table_path || line.options.span ||
               line.options.site);
  EXPECT_EQ(line.options.equinox, Equinox::b1950);
  EXPECT_EQ(line.options.time_scale, TimeScale::ephemeris);
  EXPECT_EQ(line.options.format, Format::text);
}

// The rows for programs never ask for the dates: without --from they take
// the dialogue's defaults, also with the element line from standard input.
TEST(CommandLine, FormatsForProgramsTakeTheDefaultDatesWithoutFrom) {
  struct Case {
    std::vector<std::string_view> arguments;
    Format format;
    bool default_span;
  };
  const std::vector<Case> cases = {
      {{"--format", "text"}, Format::text, false},
      {{"--format=csv"}, Format::csv, true},
      {{"--format", "json", "--elements", "-"}, Format::json, true},
      {{"--format", "csv", "--from", "2025-01-01", "--to", "2025-02-01"}, Format::csv, false},
  };
  // Each case takes one of three ways: the default span filled in, no span at all for text, or the
  // dates given by --from and --to.
  for (const Case& c : cases) {
    const CommandLine line = parse(c.arguments);
    ASSERT_EQ(line.kind, CommandLine::Kind::run) << line.error;
    EXPECT_EQ(line.options.format, c.format);
    if (c.default_span) {
      ASSERT_TRUE(line.options.span.has_value());
      EXPECT_EQ(line.options.span->start_jd, kDefaultStartJd);
      EXPECT_EQ(line.options.span->end_jd, kDefaultEndJd);
      EXPECT_EQ(line.options.span->step_days, kDefaultStepDays);
    } else if (c.format == Format::text) {
      EXPECT_FALSE(line.options.span.has_value());
    } else {
      EXPECT_EQ(line.options.span->start_jd, time::calendar_to_jd(2025, 1, 1.0));
    }
  }
  // The apparent places and the night combine with them; the night sets the
  // dates, from its sunset to its sunrise.
  const CommandLine apparent = parse({"--format", "json", "--apparent"});
  ASSERT_EQ(apparent.kind, CommandLine::Kind::run) << apparent.error;
  EXPECT_TRUE(apparent.options.apparent);
  EXPECT_EQ(apparent.options.span->start_jd, kDefaultStartJd);
  // The bounds are 18:00 on December 20 and 09:36 on December 21. They are wide on purpose: the
  // test checks that the span covers that night, not the exact moments of sunset and sunrise.
  const CommandLine night =
      parse({"--format", "csv", "--site", "28.7606,-17.8816,2326", "--night", "1989-12-20"});
  ASSERT_EQ(night.kind, CommandLine::Kind::run) << night.error;
  EXPECT_EQ(night.options.format, Format::csv);
  // Checked as fatal because the lines below read the span.
  ASSERT_TRUE(night.options.night.has_value() && night.options.span.has_value());
  EXPECT_GT(night.options.span->start_jd, time::calendar_to_jd(1989, 12, 20.75));
  EXPECT_LT(night.options.span->end_jd, time::calendar_to_jd(1989, 12, 21.4));
}

TEST(CommandLine, HelpAndVersionStandAlone) {
  EXPECT_EQ(parse({"--help"}).kind, CommandLine::Kind::help);
  EXPECT_EQ(parse({"-h"}).kind, CommandLine::Kind::help);
  EXPECT_EQ(parse({"--version"}).kind, CommandLine::Kind::version);
}

// Mixes both ways of giving a value, as the next argument and after an equals sign. The site's
// value begins with a minus sign and must still be taken as a value, not as an option.
TEST(CommandLine, EveryOptionSaysWhatItSets) {
  const CommandLine line =
      parse({"--elements", "objects/apophis.txt", "--output=apophis.out", "--from", "2029-04-13",
             "--to=2029-04-14T06:00", "--step", "30m", "--equinox", "2000", "--site",
             "-33.934,18.477,1798", "--perturbed"});
  ASSERT_EQ(line.kind, CommandLine::Kind::run) << line.error;
  const RunOptions& o = line.options;
  EXPECT_EQ(o.element_path, "objects/apophis.txt");
  EXPECT_EQ(o.table_path, "apophis.out");
  ASSERT_TRUE(o.span.has_value());
  EXPECT_EQ(o.span->start_jd, time::calendar_to_jd(2029, 4, 13.0));
  // 06:00 is a quarter of a day, hence day 14.25.
  EXPECT_EQ(o.span->end_jd, time::calendar_to_jd(2029, 4, 14.25));
  EXPECT_EQ(o.span->step_days, 30.0 / 1440.0);
  EXPECT_EQ(o.equinox, Equinox::j2000);
  EXPECT_EQ(o.time_scale, TimeScale::universal);  // implied by --site
  ASSERT_TRUE(o.site.has_value());
  EXPECT_EQ(o.site->height_m, 1798.0);
  EXPECT_TRUE(o.perturbed);

  // The same first and last date is allowed and gives one row. With --step left out the default
  // step fills in, and "-" as the element file stands for standard input, which is accepted here
  // because the dates are given.
  const CommandLine plain = parse({"--from", "2025-01-01", "--to", "2025-01-01", "--ut",
                                   "--equinox", "1950", "--elements", "-"});
  ASSERT_EQ(plain.kind, CommandLine::Kind::run) << plain.error;
  EXPECT_EQ(plain.options.span->step_days, kDefaultStepDays);
  EXPECT_EQ(plain.options.time_scale, TimeScale::universal);
  EXPECT_EQ(plain.options.equinox, Equinox::b1950);
  EXPECT_FALSE(plain.options.site.has_value());
  EXPECT_EQ(plain.options.element_path, kStandardInputPath);
  EXPECT_FALSE(plain.options.perturbed);
  // The first and the last day of the years the planets' theories serve.
  const CommandLine edges = parse({"--from", "1800-01-01", "--to", "2200-12-31", "--perturbed"});
  EXPECT_EQ(edges.kind, CommandLine::Kind::run) << edges.error;
}

// Each wrong command line gets exactly one line that names what is wrong.
TEST(CommandLine, EveryFaultIsNamedInOneLine) {
  struct Case {
    std::vector<std::string_view> arguments;
    std::string line;
  };
  const std::string see = "; see mpeph --help";
  // Option names are case-sensitive, and an argument such as --ut is not swallowed as the value of
  // --elements, while "-5" does reach --step and is refused as a number. A line break inside a
  // value shows as "?", which keeps the message on one line. The date faults follow from rounding
  // to two decimals: 23:53 is 0.99514 day and rounds up into year 10000, too wide for its four
  // columns. From 23:00 in steps of 1m that is row 54, and from October 1 in steps of 0.999 row 5
  // is 4.996, which rounds to 5.
  const std::vector<Case> cases = {
      {{"--frobnicate"}, "mpeph: unexpected argument \"--frobnicate\"" + see},
      {{"--help", "--from"}, "mpeph: unexpected argument \"--from\"" + see},
      {{"--ut", "--help"}, "mpeph: unexpected argument \"--help\"" + see},
      {{"--ut", "extra"}, "mpeph: unexpected argument \"extra\"" + see},
      {{"--elements=x", "-e"}, "mpeph: unexpected argument \"-e\"" + see},
      {{"--From", "2025-01-01"}, "mpeph: unexpected argument \"--From\"" + see},
      {{"--ut", "--ut"}, "mpeph: --ut given twice" + see},
      {{"--equinox", "2000", "--equinox=1950"}, "mpeph: --equinox given twice" + see},
      {{"--ut=yes"}, "mpeph: --ut takes no value" + see},
      {{"--perturbed=yes"}, "mpeph: --perturbed takes no value" + see},
      {{"--perturbed", "--perturbed"}, "mpeph: --perturbed given twice" + see},
      {{"--from", "1799-12-31", "--to", "1800-01-02", "--perturbed"},
       "mpeph: --perturbed: the table's dates must lie in 1800-2200, the years the planets' "
       "theories serve" +
           see},
      {{"--perturbed", "--from", "2200-12-31", "--to", "2201-01-01"},
       "mpeph: --perturbed: the table's dates must lie in 1800-2200, the years the planets' "
       "theories serve" +
           see},
      {{"--from"}, "mpeph: --from needs a value" + see},
      {{"--elements", "--ut"}, "mpeph: --elements needs a value" + see},
      {{"--elements", ""}, "mpeph: --elements \"\": not a file name" + see},
      {{"--output="}, "mpeph: --output \"\": not a file name" + see},
      {{"--output", "-"},
       "mpeph: --output \"-\": the console shows the table already; name a file" + see},
      {{"--from", "2025-02-30", "--to", "2025-03-01"},
       "mpeph: --from \"2025-02-30\": not a date of the calendar (YYYY-MM-DD, "
       "YYYY-MM-DD.ddddd or YYYY-MM-DDTHH:MM[:SS])" +
           see},
      {{"--to", "1582-10-10"},
       "mpeph: --to \"1582-10-10\": not a date of the calendar (YYYY-MM-DD, "
       "YYYY-MM-DD.ddddd or YYYY-MM-DDTHH:MM[:SS])" +
           see},
      {{"--step", "-5"},
       "mpeph: --step \"-5\": not a positive number of days (or of hours with h, minutes with m)" +
           see},
      {{"--equinox", "J2000"}, "mpeph: --equinox \"J2000\": the equinox is 2000 or 1950" + see},
      {{"--format", "CSV"}, "mpeph: --format \"CSV\": the format is text, csv or json" + see},
      {{"--format", "csv", "--format=json"}, "mpeph: --format given twice" + see},
      {{"--format"}, "mpeph: --format needs a value" + see},
      {{"--site", "28.7606,-17.8816", "--night", "2024-10-12", "--object", "Ceres"},
       "mpeph: --object needs --elements FILE, the catalogue to pick the object from" + see},
      {{"--format", "csv", "--to", "2025-01-01"}, "mpeph: --to needs --from" + see},
      {{"--site", "95,10"},
       "mpeph: --site \"95,10\": not LAT,LON[,HEIGHT] (latitude -90 to 90, longitude -180 to "
       "360 east, height -1000 to 100000 m)" +
           see},
      {{"--to", "2025-01-01"}, "mpeph: --to needs --from" + see},
      {{"--step", "5"}, "mpeph: --step needs --from and --to" + see},
      {{"--from", "2025-01-01", "--step", "5"}, "mpeph: --from needs --to" + see},
      {{"--elements", "-"},
       "mpeph: --elements - reads the element line from standard input, so the dates must come "
       "from --from and --to" +
           see},
      {{"--from", "2025-02-01", "--to", "2025-01-31T23:59"},
       "mpeph: --from \"2025-02-01\" is after --to \"2025-01-31T23:59\"" + see},
      {{"--from", "2025-01-01", "--to", "2025-01-08", "--step", "1m", "--from", "x"},
       "mpeph: --from given twice" + see},
      {{"--from", "1900-01-01", "--to", "2100-01-01", "--step", "5m"},
       "mpeph: --step \"5m\": the table would have more than 10000000 rows" + see},
      {{"--from", "0000-01-01", "--to", "9999-12-31", "--step", "8h"},
       "mpeph: --step \"8h\": the table would have more than 10000000 rows" + see},
      {{"--from", "2025-01-01", "--to", "2025-01-01", "--step", "0.0000000001"},
       "mpeph: --step \"0.0000000001\": shorter than 0.000000001 day (86 microseconds), finer "
       "than the table's dates can tell apart" +
           see},
      {{"--from", "9999-12-31T23:59:59", "--to", "9999-12-31T23:59:59"},
       "mpeph: --from \"9999-12-31T23:59:59\": its row would be dated \"**** 01 01\", which is "
       "no date: the last date a row can show is 9999 12 31.99 (23:52)" +
           see},
      {{"--from", "9999-12-31T23:00", "--to", "9999-12-31T23:59:59", "--step", "1m"},
       "mpeph: --to \"9999-12-31T23:59:59\": row 54, 9999 12 31.99514, would be dated \"**** "
       "01 01\", which is no date: the last date a row can show is 9999 12 31.99 (23:52)" +
           see},
      {{"--from", "9999-12-31T23:53", "--to", "9999-12-31T23:53", "--ut"},
       "mpeph: --from \"9999-12-31T23:53\": its row would be dated \"**** 01 01\", which is no "
       "date: the last date a row can show is 9999 12 31.99 (23:52)" +
           see},
      {{"--from", "1582-10-04T23:59:59", "--to", "1582-10-15"},
       "mpeph: --from \"1582-10-04T23:59:59\": its row would be dated \"1582 10 05\", a day the "
       "calendar reform left out (1582 October 5 to 14): the last 0.005 day of October 4 rounds "
       "into it" +
           see},
      {{"--from", "1582-10-01", "--to", "1582-10-20", "--step", "0.999"},
       "mpeph: --step \"0.999\": row 5, 1582 10 04.996, would be dated \"1582 10 05\", a day "
       "the calendar reform left out (1582 October 5 to 14): the last 0.005 day of October 4 "
       "rounds into it" +
           see},
      {{"--site", "1,2\n3"},
       "mpeph: --site \"1,2?3\": not LAT,LON[,HEIGHT] (latitude -90 to 90, longitude -180 to "
       "360 east, height -1000 to 100000 m)" +
           see},
  };
  for (const Case& c : cases) {
    const CommandLine line = parse(c.arguments);
    EXPECT_EQ(line.kind, CommandLine::Kind::error) << c.line;
    EXPECT_EQ(line.error, c.line);
  }
}

// Dates at the edges of what a row can show, and the dates a table takes.
TEST(CommandLine, DatesThatPrintAsDatesAreTaken) {
  for (const std::vector<std::string_view>& arguments : std::vector<std::vector<std::string_view>>{
           {"--from", "9999-12-31T23:52", "--to", "9999-12-31T23:52"},
           {"--from", "9999-12-31", "--to", "9999-12-31T23:59:59"},
           {"--from", "1582-10-04T23:52", "--to", "1582-10-15T00:00", "--step", "10m"},
           {"--from", "0000-01-01", "--to", "0000-01-02"},
           {"--from", "2025-01-01", "--to", "2025-01-02", "--step", "99999999999999999999"},
       }) {
    const CommandLine line = parse(arguments);
    // arguments[1] is the value of --from, which is enough to tell the cases apart in a failure
    // message.
    EXPECT_EQ(line.kind, CommandLine::Kind::run) << arguments[1] << ": " << line.error;
    ASSERT_TRUE(line.options.span.has_value()) << arguments[1];
    // Spans given on the command line carry this rule for how the row dates are formed.
    EXPECT_EQ(line.options.span->rule, DateRule::multiples_of_step);
  }
}

// The limit counts the rows the table would have: the initial date and one
// per whole step after it.
TEST(CommandLine, TheRowLimitStandsAtTenMillionRows) {
  const CommandLine within = parse({"--from", "2000-01-01", "--to", "2000-01-02", "--step", "1m"});
  EXPECT_EQ(within.kind, CommandLine::Kind::run) << within.error;
  const CommandLine just = parse({"--from", "2000-01-01", "--to", "2019-01-01", "--step", "1m"});
  EXPECT_EQ(just.kind, CommandLine::Kind::run) << just.error;  // 6940 days: 9993601 rows
  const CommandLine over = parse({"--from", "2000-01-01", "--to", "2020-01-01", "--step", "1m"});
  EXPECT_EQ(over.kind, CommandLine::Kind::error);  // 7305 days: 10519201 rows
}

}  // namespace
}  // namespace mpeph::driver
