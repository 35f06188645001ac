// Reading EPH.OUT back: every row of a real table, the forms the columns
// take, and what is not a table.
#include "chart/table.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <string>

#include "chart_support.h"
#include "support/run_mpeph.h"
#include "table/table.h"

namespace mpeph::chart {
namespace {

using testing::row_text;
using testing::RowText;
using testing::table_text;

Table as_table(const std::variant<Table, TableError>& result) {
  if (const auto* e = std::get_if<TableError>(&result)) {
    ADD_FAILURE() << "line " << e->line << ": " << e->message;
    return {};
  }
  return std::get<Table>(result);
}

// Each row of the golden Ceres table against a parse of its text by column
// with sscanf (the README's column table), independent of the field engine.
TEST(ReadTable, EveryRowOfARealTable) {
  const std::string text =
      mpeph::testing::read_source_file("tests/e2e/golden/ceres_default.EPH.OUT");
  const Table table = as_table(read_table(text));
  EXPECT_EQ(table.name, "00001");
  ASSERT_EQ(table.rows.size(), 17u);
  std::size_t at = text.find('\n', text.find('\n') + 1) + 1;
  for (std::size_t i = 0; i < table.rows.size(); ++i) {
    const std::string line = text.substr(at, 75);
    at = text.find('\n', at) + 1;
    int year = 0, month = 0, day = 0, hours = 0, degrees = 0;
    double minutes = 0.0, arc_minutes = 0.0;
    char sign = 0;
    ASSERT_EQ(std::sscanf(line.c_str(), "%4d %2d %2d %2d %lf %c%2d %lf", &year, &month, &day,
                          &hours, &minutes, &sign, &degrees, &arc_minutes),
              8)
        << line;
    const TableRow& row = table.rows[i];
    EXPECT_EQ(row.line, static_cast<int>(i) + 3);
    EXPECT_EQ(row.year, year);
    EXPECT_EQ(row.month, month);
    EXPECT_EQ(row.day, day);
    EXPECT_NEAR(row.ra_hours, hours + minutes / 60.0, 1e-12) << line;
    EXPECT_NEAR(row.dec_degrees, (sign == '-' ? -1 : 1) * (degrees + arc_minutes / 60.0), 1e-12);
    EXPECT_EQ(row.full, i % 2 == 0) << line;
    if (row.full) {
      double delta = 0, r = 0, elongation = 0, phase = 0, v = 0;
      ASSERT_EQ(std::sscanf(line.c_str() + 33, "%lf %lf %lf %lf %lf", &delta, &r, &elongation,
                            &phase, &v),
                5);
      EXPECT_NEAR(*row.delta, delta, 1e-12);
      EXPECT_NEAR(*row.r, r, 1e-12);
      EXPECT_NEAR(row.elongation, elongation, 1e-12);
      EXPECT_NEAR(row.phase, phase, 1e-12);
      EXPECT_NEAR(*row.magnitude, v, 1e-12);
    }
  }
  // 1989 October 1.0 is JD 2447800.5 (the Astronomical Almanac's table of
  // Julian Dates); ten days later each row.
  EXPECT_DOUBLE_EQ(table.rows[0].jd, 2447800.5);
  EXPECT_DOUBLE_EQ(table.rows[1].jd, 2447810.5);
}

// The forms a column takes by the table's rules: decimals of the day, the
// precision of right ascension near the poles, a V without a units digit,
// the overflow marks.
TEST(ReadTable, ColumnForms) {
  const std::string header =
      "Date    ET    R. A. (1950) Decl.     Delta      r     Elong.  Phase     V  ";
  // The fields at their columns (README): date 1-13, right ascension
  // 15-22, declination 26-33, delta 37-42, r 46-51, elongation 55-59,
  // phase 63-67, V 72-75; empty fields stay blank.
  struct Case {
    std::array<const char*, 8> fields;
    double day;
    double ra_hours;
    double dec_degrees;
    bool full;
    std::optional<double> delta;
    std::optional<double> magnitude;
  };
  constexpr std::array<std::size_t, 8> kColumn{1, 15, 26, 37, 46, 55, 63, 72};
  const Case cases[] = {
      {{"1990 03 10.50", "05 07.25", "-00 30.0", " 0.500", " 2.104", "123.4", " 17.2", " -.3"},
       10.5,
       5.0 + 7.25 / 60.0,
       -0.5,
       true,
       0.5,
       -0.3},
      {{"1990 03 10", "05 07.2 ", "+75 03.4", " 1.235", " 2.104", "123.4", " 17.2", "-1.0"},
       10.0,
       5.0 + 7.2 / 60.0,
       75.0 + 3.4 / 60.0,
       true,
       1.235,
       -1.0},
      {{"1990 03 10", "05 07   ", "+86 00.0", "*3.456", "*3.456", "  5.0", "175.0", "*3.4"},
       10.0,
       5.0 + 7.0 / 60.0,
       86.0,
       true,
       std::nullopt,
       std::nullopt},
      {{"1990 03 10", "23 59.99", "-05 03.4", "*", "", "", "", ""},
       10.0,
       23.0 + 59.99 / 60.0,
       -(5.0 + 3.4 / 60.0),
       false,
       std::nullopt,
       std::nullopt},
  };
  for (const Case& c : cases) {
    std::string row(75, ' ');
    for (std::size_t k = 0; k < kColumn.size(); ++k) {
      const std::string field = c.fields[k];
      row.replace(kColumn[k] - 1, field.size(), field);
    }
    const auto result = read_table("X\r\n" + header + "\r\n" + row + "\r\n\x1a");
    const Table table = as_table(result);
    ASSERT_EQ(table.rows.size(), 1u) << row;
    const TableRow& r = table.rows[0];
    EXPECT_DOUBLE_EQ(r.day, c.day) << row;
    EXPECT_NEAR(r.ra_hours, c.ra_hours, 1e-12) << row;
    EXPECT_NEAR(r.dec_degrees, c.dec_degrees, 1e-12) << row;
    EXPECT_EQ(r.full, c.full) << row;
    if (c.full) {
      EXPECT_EQ(r.delta.has_value(), c.delta.has_value()) << row;
      if (c.delta && r.delta) {
        EXPECT_NEAR(*r.delta, *c.delta, 1e-12);
      }
      EXPECT_EQ(r.magnitude.has_value(), c.magnitude.has_value()) << row;
      if (c.magnitude && r.magnitude) {
        EXPECT_NEAR(*r.magnitude, *c.magnitude, 1e-12);
      }
    }
  }
}

// Every form of row that mpeph's row printer makes is read back: full and
// short rows, with and without the overflow marks of delta, r and V (a short
// row keeps its marks and nothing else of those columns).
TEST(ReadTable, EveryFormThePrinterMakes) {
  struct Case {
    const char* what;
    double delta;
    double r;
    double magnitude;
  };
  const Case cases[] = {
      {"no mark", 1.25, 2.5, 7.4},
      {"delta marked", 123.0, 2.5, 7.4},
      {"r marked", 1.25, 150.0, 7.4},
      {"V marked (bright)", 1.25, 2.5, -12.0},
      {"V marked (faint)", 1.25, 2.5, 104.0},
      {"all marked", 123.0, 150.0, 104.0},
  };
  for (const Case& c : cases) {
    for (const table::RowForm form : {table::RowForm::full, table::RowForm::place_only}) {
      table::EphemerisRow values{.year = 1990,
                                 .month = 3,
                                 .day = 10.5,
                                 .ra_hours = 5.0,
                                 .ra_minutes = 7.25,
                                 .dec_degrees = -12.0,
                                 .dec_minutes = -30.5,
                                 .delta = c.delta,
                                 .r = c.r,
                                 .elongation = 123.4,
                                 .phase_angle = 17.2,
                                 .magnitude = c.magnitude};
      table::PrintRecord printed{};
      table::make_print_record(values, form, printed);
      const std::string row(printed.begin(), printed.end());
      const auto result =
          read_table("X\r\n" + std::string(table::kHeaderLine) + "\r\n" + row + "\r\n\x1a");
      const Table table = as_table(result);
      ASSERT_EQ(table.rows.size(), 1u) << c.what << ": " << row;
      const TableRow& read = table.rows[0];
      const bool full = form == table::RowForm::full;
      EXPECT_EQ(read.full, full) << c.what << ": " << row;
      EXPECT_DOUBLE_EQ(read.day, 10.5) << row;
      EXPECT_NEAR(read.ra_hours, 5.0 + 7.25 / 60.0, 1e-12) << row;
      EXPECT_NEAR(read.dec_degrees, -(12.0 + 30.5 / 60.0), 1e-12) << row;
      if (!full) continue;
      EXPECT_EQ(read.delta.has_value(), c.delta < 100.0) << row;
      EXPECT_EQ(read.r.has_value(), c.r < 100.0) << row;
      EXPECT_EQ(read.magnitude.has_value(), c.magnitude > -10.0 && c.magnitude < 100.0) << row;
      if (read.delta) {
        EXPECT_DOUBLE_EQ(*read.delta, c.delta) << row;
      }
      if (read.r) {
        EXPECT_DOUBLE_EQ(*read.r, c.r) << row;
      }
      if (read.magnitude) {
        EXPECT_DOUBLE_EQ(*read.magnitude, c.magnitude) << row;
      }
      EXPECT_DOUBLE_EQ(read.elongation, 123.4) << row;
      EXPECT_DOUBLE_EQ(read.phase, 17.2) << row;
    }
  }
}

// Line ends of LF alone, trailing blanks removed by an editor, no Ctrl-Z,
// and whatever follows the Ctrl-Z.
TEST(ReadTable, ToleratedForms) {
  const std::vector<RowText> rows{{.day = 1}, {.day = 11, .full = false}, {.day = 21}};
  std::string text = table_text("TEST", rows);
  std::string lf;
  for (const char c : text) {
    if (c != '\r') lf += c;
  }
  std::string trimmed;
  for (std::size_t at = 0; at < lf.size();) {
    std::size_t end = lf.find('\n', at);
    if (end == std::string::npos) end = lf.size();
    std::string line = lf.substr(at, end - at);
    while (!line.empty() && line.back() == ' ') line.pop_back();
    trimmed += line + (end < lf.size() ? "\n" : "");
    at = end + 1;
  }
  const std::string no_end = text.substr(0, text.size() - 1);
  const std::string after_end = text + "garbage\r\n";
  const std::string blank_after = no_end + "\r\n  \r\n";
  for (const std::string& t : {text, lf, trimmed, no_end, after_end, blank_after}) {
    const Table table = as_table(read_table(t));
    ASSERT_EQ(table.rows.size(), 3u);
    EXPECT_EQ(table.name, "TEST");
    EXPECT_FALSE(table.rows[1].full);
    EXPECT_TRUE(table.rows[2].full);
  }
}

// The console's transcript (questions, answers, the table and the closing
// line) gives the same table as EPH.OUT; a fault in it is reported at its
// own line of the transcript.
TEST(ReadTable, ConsoleTranscript) {
  const std::string console =
      mpeph::testing::read_source_file("tests/e2e/golden/ceres_default.console");
  const Table from_console = as_table(read_table(console));
  const Table from_file = as_table(
      read_table(mpeph::testing::read_source_file("tests/e2e/golden/ceres_default.EPH.OUT")));
  EXPECT_EQ(from_console.name, from_file.name);
  ASSERT_EQ(from_console.rows.size(), from_file.rows.size());
  for (std::size_t i = 0; i < from_file.rows.size(); ++i) {
    EXPECT_EQ(from_console.rows[i].jd, from_file.rows[i].jd);
    EXPECT_EQ(from_console.rows[i].ra_hours, from_file.rows[i].ra_hours);
    EXPECT_EQ(from_console.rows[i].magnitude, from_file.rows[i].magnitude);
  }
  const std::string questions = "Enter step (return for default = 10.0 days)\r\nXX.XXXXX\r\n\r\n";
  const std::string header =
      "X\r\nDate    ET    R. A. (1950) Decl.     Delta      r     Elong.  Phase     V  \r\n";
  const std::string good = row_text({.day = 1}) + "\r\n";
  const auto torn = read_table(questions + header + good + good.substr(0, 30) + "\r\n");
  const auto* e = std::get_if<TableError>(&torn);
  ASSERT_NE(e, nullptr);
  EXPECT_EQ(e->line, 7);
  // Without a column header it is no table, as before.
  const auto none = read_table(questions + "X\r\n" + good);
  ASSERT_NE(std::get_if<TableError>(&none), nullptr);
  EXPECT_EQ(std::get_if<TableError>(&none)->line, 2);
}

// The edges of the sky and of the calendar that mpeph writes: both poles
// exactly, and the year 0 (1 BC, a leap year of the Julian calendar).
TEST(ReadTable, PolesAndTheYearZero) {
  const Table poles = as_table(read_table(table_text(
      "X", {{.day = 1, .dec_degrees = 90}, {.day = 2, .south = true, .dec_degrees = 90}})));
  ASSERT_EQ(poles.rows.size(), 2u);
  EXPECT_EQ(poles.rows[0].dec_degrees, 90.0);
  EXPECT_EQ(poles.rows[1].dec_degrees, -90.0);
  const Table year0 = as_table(
      read_table(table_text("X", {{.year = 0, .month = 2, .day = 29}, {.year = 0, .month = 3}})));
  ASSERT_EQ(year0.rows.size(), 2u);
  EXPECT_EQ(year0.rows[0].year, 0);
  EXPECT_EQ(year0.rows[1].jd - year0.rows[0].jd, 1.0);  // February 29 of 1 BC is a day
  EXPECT_EQ(year0.rows[0].jd, 1721116.5);               // its Julian Date
}

// The name line of a topocentric table records its site after the name;
// a site that cannot be read there is refused at line 1.
TEST(ReadTable, TheSiteOfATopocentricTable) {
  const Table plain = as_table(read_table(table_text("00001", {{.day = 1}}, "UT")));
  EXPECT_EQ(plain.name, "00001");
  EXPECT_FALSE(plain.site);
  const Table site = as_table(
      read_table(table_text("00001      topocentric -33.934,18.477,1798", {{.day = 1}}, "UT")));
  EXPECT_EQ(site.name, "00001");
  ASSERT_TRUE(site.site);
  EXPECT_EQ(site.site->latitude_deg, -33.934);
  EXPECT_EQ(site.site->longitude_deg, 18.477);
  EXPECT_EQ(site.site->height_m, 1798.0);
  for (const char* bad : {"00001      topocentric 95,10", "00001      topocentric here"}) {
    const auto result = read_table(table_text(bad, {{.day = 1}}, "UT"));
    const auto* e = std::get_if<TableError>(&result);
    ASSERT_NE(e, nullptr) << bad;
    EXPECT_EQ(e->line, 1);
    EXPECT_NE(e->message.find("site"), std::string::npos) << e->message;
  }
}

// A step under 0.01 day prints the same date on several rows; an object
// without a name has a blank name line (or an empty one, its blanks
// removed by an editor).  Both are tables.
TEST(ReadTable, RepeatedDatesAndBlankNames) {
  const std::string header =
      "Date    ET    R. A. (1950) Decl.     Delta      r     Elong.  Phase     V  \r\n";
  const std::string rows = row_text({.day = 1}) + "\r\n" +
                           row_text({.day = 1, .ra_minutes = 0.01}) + "\r\n" +
                           row_text({.day = 1, .ra_minutes = 0.02, .full = false}) + "\r\n";
  for (const std::string name : {"00001    ", "         ", ""}) {
    const Table table = as_table(read_table(name + "\r\n" + header + rows + "\x1a"));
    EXPECT_EQ(table.name, name.substr(0, name.find(' '))) << '"' << name << '"';
    ASSERT_EQ(table.rows.size(), 3u) << '"' << name << '"';
    EXPECT_EQ(table.rows[0].jd, table.rows[2].jd);
    EXPECT_LT(table.rows[0].ra_hours, table.rows[2].ra_hours);
  }
}

// A table longer than the bound is refused at the first row past it.
TEST(ReadTable, RowsBeyondTheBoundAreRefused) {
  const std::string text = table_text("X", {{.day = 1}, {.day = 2}, {.day = 3}});
  EXPECT_EQ(as_table(read_table(text, 3)).rows.size(), 3u);
  const auto refused = read_table(text, 2);
  const auto* e = std::get_if<TableError>(&refused);
  ASSERT_NE(e, nullptr);
  EXPECT_EQ(e->line, 5);
  EXPECT_NE(e->message.find("more than 2 rows"), std::string::npos) << e->message;
}

// What is not a table gets the line it stops at.
// The header says the time scale of the dates and the equinox of the places.
TEST(ReadTable, TheHeaderTellsTheTimeScaleAndTheEquinox) {
  struct Case {
    const char* time_scale;
    const char* equinox;
    table::TimeScale scale;
    table::Equinox frame;
  };
  for (const Case& c : {Case{"ET", "1950", table::TimeScale::ephemeris, table::Equinox::b1950},
                        Case{"ET", "2000", table::TimeScale::ephemeris, table::Equinox::j2000},
                        Case{"UT", "1950", table::TimeScale::universal, table::Equinox::b1950},
                        Case{"UT", "2000", table::TimeScale::universal, table::Equinox::j2000}}) {
    const Table t = as_table(read_table(table_text("X", {{.day = 1}}, c.time_scale, c.equinox)));
    EXPECT_EQ(t.time_scale, c.scale) << c.time_scale << c.equinox;
    EXPECT_EQ(t.equinox, c.frame) << c.time_scale << c.equinox;
    EXPECT_EQ(t.rows.size(), 1u);
  }
  for (const auto& [scale, equinox] : {std::pair{"TT", "1950"}, std::pair{"UT", "2050"},
                                       std::pair{"ET", "J2000"}, std::pair{"ut", "2000"}}) {
    const auto result = read_table(table_text("X", {{.day = 1}}, scale, equinox));
    ASSERT_TRUE(std::holds_alternative<TableError>(result)) << scale << equinox;
    EXPECT_EQ(std::get<TableError>(result).line, 2);
  }
}

TEST(ReadTable, NotATable) {
  const std::string header =
      "X\r\nDate    ET    R. A. (1950) Decl.     Delta      r     Elong.  Phase     V  \r\n";
  const std::string good = row_text({.day = 1}) + "\r\n";
  const std::string full = row_text({.day = 11});
  struct Case {
    std::string text;
    int line;
    const char* words;
  };
  const Case cases[] = {
      {"", 1, "name line"},
      {"\x1a", 1, "name line"},
      {"00001\r\n", 2, "column header"},
      {"00001\r\nDate ET RA Dec\r\n" + good, 2, "column header"},
      {header, 3, "no rows"},
      {header + good + full.substr(0, 50) + "\r\n", 4, "neither blank"},
      {header + good + full.substr(0, 20) + "\r\n", 4, "right ascension"},
      {header + good + "1990 13 11    05 07.25   +10 00.0\r\n", 4, "calendar date"},
      {header + good + "1990 01 11    25 07.25   +10 00.0\r\n", 4, "out of range"},
      {header + good + "1990 01 11    05 07.25   +91 00.0\r\n", 4, "out of range"},
      {header + good + "1990 01 11    05 07.25   +90 30.0\r\n", 4, "beyond the pole"},
      {header + good + "1990 01 11    05 07.25   -90 30.0\r\n", 4, "beyond the pole"},
      {header + good + "1990 01 11    05 07.25   -90 00.1\r\n", 4, "beyond the pole"},
      // The console's closing line ends a transcript's table, not a file's.
      {header + good + "Stop - Program terminated.\r\n", 4, "date"},
      {header + good + "1990 01 11    05 07.25    10 00.0\r\n", 4, "declination"},
      {header + good + "1990 O1 11    05 07.25   +10 00.0\r\n", 4, "date"},
      {header + good + "1990 01 11    05 07.25   +10 00.0 x\r\n", 4, "neither blank"},
      {header + row_text({.day = 2}) + "\r\n" + good, 4, "before the previous"},
      {std::string(76, 'N') + "\r\n" + header.substr(header.find('\n') + 1) + good, 1,
       "longer than 75"},
      {"\r\n\r\n" + good, 2, "column header"},
      {header + good + "\r\n" + good, 4, "blank line"},
      {header + good + full + "  extra\r\n", 4, "longer than 75"},
  };
  for (const Case& c : cases) {
    const auto result = read_table(c.text);
    const auto* e = std::get_if<TableError>(&result);
    ASSERT_NE(e, nullptr) << c.words;
    EXPECT_EQ(e->line, c.line) << e->message;
    EXPECT_NE(e->message.find(c.words), std::string::npos) << e->message;
  }
}

}  // namespace
}  // namespace mpeph::chart
