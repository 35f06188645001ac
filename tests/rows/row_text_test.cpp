/*
 * Checks the text side of a table's rows, from single cells up to whole CSV and JSON lines. The
 * functions that append one name, number or date are first held to literal text or to the standard
 * library's conversions. The row writer is then compared with rows put together cell by cell from
 * those same functions, so a fault in a cell shows up in the early tests and a fault in the
 * joining in the later ones. The last tests hold the choice, order and keys of the columns that
 * the rows are built from.
 */
#include "rows/row_text.h"

#include <gtest/gtest.h>

#include <array>
#include <charconv>
#include <cmath>
#include <limits>
#include <optional>
#include <random>
#include <set>
#include <span>
#include <string>
#include <vector>

#include "rows/columns.h"
#include "time/calendar.h"

namespace mpeph::rows {
namespace {

// The functions under test add to a string that may already hold text. These four wrappers start
// from an empty one, so a case compares the whole of what was added.
std::string csv_text(std::string_view text) {
  std::string out;
  append_csv_text(out, text);
  return out;
}

std::string json_text(std::string_view text) {
  std::string out;
  append_json_text(out, text);
  return out;
}

std::string number(double x) {
  std::string out;
  append_number(out, x);
  return out;
}

std::string iso(double jd) {
  std::string out;
  append_iso_date(out, jd);
  return out;
}

TEST(RowText, NameFieldsAreQuotedAndCleanedAsEachFormatReadsThem) {
  struct Case {
    std::string name;
    std::string csv;
    std::string json;
  };
  const std::vector<Case> cases = {
      {"00001", "00001", "\"00001\""},
      {"1995 O1", "1995 O1", "\"1995 O1\""},
      {"", "", "\"\""},
      {"a,b", "\"a,b\"", "\"a,b\""},
      {"say \"hi\"", "\"say \"\"hi\"\"\"", "\"say \\\"hi\\\"\""},
      {"back\\slash", "back\\slash", "\"back\\\\slash\""},
      {"tab\there", "tab\there", "\"tab\\u0009here\""},
      {"cr\rlf\n", "\"cr\rlf\n\"", "\"cr\\u000dlf\\u000a\""},
      {std::string("nul\0x", 5), "nul\xef\xbf\xbdx", "\"nul\\u0000x\""},
      {"del\x7f", "del\x7f", "\"del\\u007f\""},
      // Well-formed UTF-8 passes; a stray byte, a cut sequence, an overlong
      // form and a surrogate each become U+FFFD.
      {"Bo\xc5\xbe"
       "ena",
       "Bo\xc5\xbe"
       "ena",
       "\"Bo\xc5\xbe"
       "ena\""},
      {"\xf0\x9f\x98\x80", "\xf0\x9f\x98\x80", "\"\xf0\x9f\x98\x80\""},
      {"x\xffy", "x\xef\xbf\xbdy", "\"x\xef\xbf\xbdy\""},
      {"cut\xe2\x82", "cut\xef\xbf\xbd\xef\xbf\xbd", "\"cut\xef\xbf\xbd\xef\xbf\xbd\""},
      {"\xc0\xaf", "\xef\xbf\xbd\xef\xbf\xbd", "\"\xef\xbf\xbd\xef\xbf\xbd\""},
      {"\xed\xa0\x80", "\xef\xbf\xbd\xef\xbf\xbd\xef\xbf\xbd",
       "\"\xef\xbf\xbd\xef\xbf\xbd\xef\xbf\xbd\""},
      {"\xf4\x90\x80\x80", "\xef\xbf\xbd\xef\xbf\xbd\xef\xbf\xbd\xef\xbf\xbd",
       "\"\xef\xbf\xbd\xef\xbf\xbd\xef\xbf\xbd\xef\xbf\xbd\""},
      {"\xe9,", "\"\xef\xbf\xbd,\"", "\"\xef\xbf\xbd,\""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(csv_text(c.name), c.csv) << c.name;
    EXPECT_EQ(json_text(c.name), c.json) << c.name;
  }
}

TEST(RowText, ShownNameLosesTheTrailingBlanksOnly) {
  // Names come padded to a fixed width. A leading blank is part of the name and stays, and a field
  // of blanks alone becomes empty.
  EXPECT_EQ(shown_name("00001    "), "00001");
  EXPECT_EQ(shown_name(" 1995 O1 "), " 1995 O1");
  EXPECT_EQ(shown_name("         "), "");
}

TEST(RowText, NumbersAreTheShortestTextThatReadsBackExactly) {
  struct Case {
    double x;
    std::string text;
  };
  for (const Case& c :
       {Case{0.1, "0.1"}, Case{2447800.5, "2447800.5"}, Case{-0.0, "-0"}, Case{1e-300, "1e-300"},
        Case{123456789.0, "123456789"}, Case{2.0 / 3.0, "0.6666666666666666"}}) {
    EXPECT_EQ(number(c.x), c.text);
  }
  // The exponent is drawn evenly, not the value, so the magnitudes spread over 1e-30 to 1e30
  // instead of crowding at the top. Odd k gives the negative numbers.
  std::mt19937_64 random(29);
  std::uniform_real_distribution<double> exponent(-30.0, 30.0);
  for (int k = 0; k < 2000; ++k) {
    const double x = std::pow(10.0, exponent(random)) * (k % 2 == 0 ? 1.0 : -1.0);
    const std::string text = number(x);
    double back = 0.0;
    const auto result = std::from_chars(text.data(), text.data() + text.size(), back);
    ASSERT_EQ(result.ec, std::errc()) << text;
    EXPECT_EQ(back, x) << text;
    // 24 characters is the longest shortest form of a double: a sign, 17 digits, a point and an
    // exponent such as e-308, 1 + 17 + 1 + 5.
    EXPECT_LE(text.size(), 24u) << text;
  }
  // Infinities and NaN give no text at all. A CSV cell is thereby left empty, while a JSON row has
  // to put null there itself.
  EXPECT_EQ(number(std::numeric_limits<double>::infinity()), "");
  EXPECT_EQ(number(-std::numeric_limits<double>::infinity()), "");
  EXPECT_EQ(number(std::numeric_limits<double>::quiet_NaN()), "");
}

// Whole numbers of a few digits take the integer conversion; their text is
// still the double's own, and so is that of their neighbours and of the
// whole numbers just past that range.
TEST(RowText, WholeNumbersAreWrittenAsTheDoublesConversionWritesThem) {
  // The standard conversion is the reference. It writes no terminating zero, so the string is cut
  // at the pointer it returns.
  const auto double_text = [](double x) {
    std::array<char, 32> text{};
    const auto result = std::to_chars(text.data(), text.data() + text.size(), x);
    return std::string(text.data(), result.ptr);
  };
  // The range runs one past 100000 on both sides, because that is where plain digits first stop
  // being the shortest text: 10000 ties with 1e+04 at five characters and stays plain, but 100000
  // has six against the five of 1e+05.
  for (int k = -100001; k <= 100001; ++k) {
    const double x = k;
    ASSERT_EQ(number(x), double_text(x)) << k;
    // The next double above a whole number is not whole, though it may differ in the last digit
    // alone: 1950 becomes 1950.0000000000002. A check for whole numbers with a tolerance would
    // lose that digit.
    ASSERT_EQ(number(std::nextafter(x, 1e9)), double_text(std::nextafter(x, 1e9))) << k;
  }
  // The large values lie outside the ranges of 32-bit integers, and 1e300 outside those of 64-bit
  // ones, so they must be kept from an integer cast.
  for (const double x : {-0.0, 0.5, -0.5, 1e5, -1e5, 99999.5, 1e6, 1950.0000000000002, 2e9, 1e300,
                         4294967296.0, -2147483649.0}) {
    EXPECT_EQ(number(x), double_text(x)) << x;
  }
  // Negative zero compares equal to 0, so an integer conversion would drop its sign.
  EXPECT_EQ(number(-0.0), "-0");
  EXPECT_EQ(number(1e5), "1e+05");
  EXPECT_EQ(number(10000.0), "10000");
  EXPECT_EQ(number(1950.0), "1950");
}

TEST(RowText, DatesAreIsoTextToTheMillisecondInTheTablesCalendar) {
  struct Case {
    double jd;
    std::string text;
  };
  // Rounding to the millisecond comes before the split into day and time. 1e-9 of a day is under
  // 0.09 ms and carries into the next day, and into the next month where needed; 1e-7 of a day is
  // 8.64 ms and stays at 23:59:59.991. The two dates at the reform are one day apart in Julian
  // Date but go from October 4 to October 15.
  const std::vector<Case> cases = {
      {2447800.5, "1989-10-01T00:00:00.000"},
      {2451545.0, "2000-01-01T12:00:00.000"},
      {time::calendar_to_jd(2029, 4, 13.0) + 20.0 / 24.0, "2029-04-13T20:00:00.000"},
      {time::calendar_to_jd(2029, 4, 13.0) + 1.0 / 86400000.0 * 1234.0, "2029-04-13T00:00:01.234"},
      // Julian calendar before the reform, Gregorian from 1582 October 15.
      {2299160.5, "1582-10-15T00:00:00.000"},
      {2299159.5, "1582-10-04T00:00:00.000"},
      {time::calendar_to_jd(0, 1, 1.0), "0000-01-01T00:00:00.000"},
      {time::calendar_to_jd(9999, 12, 31.75), "9999-12-31T18:00:00.000"},
      // A date a rounding below midnight is the next day's midnight.
      {2447800.5 - 1e-9, "1989-10-01T00:00:00.000"},
      {time::calendar_to_jd(1990, 2, 28.0) + 0.9999999999, "1990-03-01T00:00:00.000"},
      {time::calendar_to_jd(1990, 12, 31.0) + 0.9999999, "1990-12-31T23:59:59.991"},
  };
  for (const Case& c : cases) EXPECT_EQ(iso(c.jd), c.text) << c.jd;
}

// The writer of a table holds the date of the last day it wrote; every
// date is still the ISO text of its own Julian Date, across days, back in
// time, a rounding short of midnight, and on every day a fresh writer meets.
TEST(RowText, TheWritersDatesAreThoseOfEachRow) {
  const std::vector<Column> columns = {all_columns()[1]};  // date_tt alone
  // The column is picked by its place in the list, so its kind is confirmed first. With this one
  // column, a CSV line is the bare date.
  ASSERT_EQ(columns[0].kind, ColumnKind::date);
  // These two writers live through the whole loop, so the day held from one row meets the next
  // date. The order matters: a date that rounds up to the following midnight comes just before
  // that midnight, and then the dates step back. The negative dates -1.0 and -1.25 share the day
  // that began at -1.5, at 12 h and 6 h, which cutting toward zero in place of rounding down would
  // miss.
  RowWriter csv(Format::csv, columns, "x");
  RowWriter json(Format::json, columns, "x");
  const double day = 2447800.5;
  for (const double jd : {day, day + 0.5, day + 1.0 - 1e-9, day + 1.0, day + 0.25, day - 31.0,
                          day - 31.0 + 0.999999, day + 366.75, -1.0, -1.25, day}) {
    FullRow row;
    row.jd = jd;
    // Each date on a fresh writer too: it holds no day yet.
    std::string first;
    RowWriter(Format::csv, columns, "x").append_row(first, row);
    EXPECT_EQ(first, iso(jd)) << jd;
    std::string line;
    csv.append_row(line, row);
    EXPECT_EQ(line, iso(jd)) << jd;
    line.clear();
    json.append_row(line, row);
    EXPECT_EQ(line, "{\"date_tt\":\"" + iso(jd) + "\"}") << jd;
  }
  std::string header;
  json.append_header(header);
  // JSON rows carry their keys themselves, so that format has no header line.
  EXPECT_EQ(header, "");
  csv.append_header(header);
  EXPECT_EQ(header, "date_tt");
}

// Most values are exact in binary and print in a few digits, which keeps the expected lines
// readable. The position angle is atan2(0.5, -0.125), 104.04 degrees, cut to 104. The event stays
// empty.
FullRow sample_row() {
  FullRow row;
  row.jd = 2447800.5;
  row.ra_deg = 91.5;
  row.dec_deg = -0.25;
  row.delta_au = 2.5;
  row.delta_km = 2.5 * 149597870.7;
  row.r_au = 3.0;
  row.elongation_deg = 100.0;
  row.phase_deg = 20.0;
  row.v_mag = 8.5;
  row.ra_rate_arcsec_min = 0.5;
  row.dec_rate_arcsec_min = -0.125;
  row.rate_arcsec_min = std::hypot(0.5, -0.125);
  row.pa_deg = 104.0;
  return row;
}

TEST(RowText, CsvAndJsonRowsCarryEveryColumnInOrderAndLeaveMissingValuesEmpty) {
  const std::vector<Column> columns = columns_for(RowModel{});
  std::string header;
  append_csv_header(header, columns);
  EXPECT_EQ(
      header,
      "name,date_tt,jd_tt,ra_deg,dec_deg,equinox,delta_au,delta_km,r_au,elong_deg,phase_deg,v_mag,"
      "ra_rate_arcsec_min,dec_rate_arcsec_min,rate_arcsec_min,pa_deg");
  FullRow row = sample_row();
  std::string csv;
  append_csv_row(csv, row, "A,B", columns);
  EXPECT_EQ(
      csv,
      "\"A,B\",1989-10-01T00:00:00.000,2447800.5,91.5,-0.25,1950,2.5,373994676.75,3,100,20,8.5,"
      "0.5,-0.125,0.5153882032022076,104");
  std::string json;
  append_json_row(json, row, "A,B", columns);
  EXPECT_EQ(json,
            "{\"name\":\"A,B\",\"date_tt\":\"1989-10-01T00:00:00.000\",\"jd_tt\":2447800.5,"
            "\"ra_deg\":91.5,\"dec_deg\":-0.25,\"equinox\":1950,\"delta_au\":2.5,\"delta_km\":"
            "373994676.75,"
            "\"r_au\":3,\"elong_deg\":100,\"phase_deg\":20,\"v_mag\":8.5,"
            "\"ra_rate_arcsec_min\":0.5,\"dec_rate_arcsec_min\":-0.125,"
            "\"rate_arcsec_min\":0.5153882032022076,\"pa_deg\":104}");

  // Two kinds of missing value are tried: an optional without a value and a number that is not
  // finite. Both give an empty CSV cell or a JSON null. The separators stay, so the CSV line ends
  // in a comma and the cells keep their places under the header. delta_km is a field of its own
  // and still prints.
  row.v_mag = std::nullopt;
  row.pa_deg = std::nullopt;
  row.delta_au = std::numeric_limits<double>::infinity();
  csv.clear();
  append_csv_row(csv, row, "x", columns);
  EXPECT_EQ(
      csv,
      "x,1989-10-01T00:00:00.000,2447800.5,91.5,-0.25,1950,,373994676.75,3,100,20,,0.5,-0.125,"
      "0.5153882032022076,");
  json.clear();
  append_json_row(json, row, "x", columns);
  EXPECT_NE(json.find("\"delta_au\":null,"), std::string::npos) << json;
  EXPECT_NE(json.find("\"v_mag\":null,"), std::string::npos) << json;
  EXPECT_EQ(json.substr(json.size() - 14), "\"pa_deg\":null}") << json;
}

// The writer joins what is the same on every row (separators, keys, the
// name) into the text before each value and copies it in pieces of a fixed
// size; a row is still every column's cell in order, whatever the columns,
// their order and the length of the name, row after row, appended to what
// the line held.
TEST(RowText, TheWritersRowsAreEachColumnsCellInOrder) {
  const std::span<const Column> all = all_columns();
  const std::vector<Column> classic = columns_for(RowModel{});
  std::vector<Column> name_last(classic.begin() + 1, classic.end());
  name_last.push_back(classic.front());
  const Column event = all.back();
  ASSERT_EQ(event.kind, ColumnKind::event);
  // The lists put fixed text and values in awkward places: the name last, the name alone, two
  // names with no value between them, no columns at all (an empty CSV line, {} in JSON), and the
  // event first, in the middle and last.
  const std::vector<std::vector<Column>> column_lists = {
      classic,
      name_last,
      {all[0]},
      {all[0], all[0], all[5]},
      {},
      std::vector<Column>(all.begin(), all.end()),
      {event, all[1], event, all[0], all[5], event},
  };
  // Escaping makes the written length differ from the name's own: 17 quotes become 36 characters
  // with their doubling and the outer pair, and 40 backslashes stay 40 in CSV but become 82 in
  // JSON.
  const std::vector<std::string> names = {"",
                                          "x",
                                          "00001",
                                          "a,b",
                                          std::string(15, 'n'),
                                          std::string(16, 'n'),
                                          std::string(17, '"'),
                                          std::string(40, '\\'),
                                          "Bo\xc5\xbe"
                                          "ena \x01\xff"};
  FullRow row = sample_row();
  // A column's value in the row; NaN where it has none.
  const auto value_of = [&row](const Column& c) {
    // Name and event columns have no value function, so the pointer is tested before the call.
    // Using NaN for "none" lets one finite check cover both missing and non-finite values.
    const std::optional<double> value = c.value ? c.value(row) : std::nullopt;
    return value.value_or(std::numeric_limits<double>::quiet_NaN());
  };
  const auto csv_reference = [&row, &value_of](const std::vector<Column>& columns,
                                               std::string_view name) {
    std::string out;
    for (std::size_t k = 0; k < columns.size(); ++k) {
      if (k > 0) out.push_back(',');
      const Column& c = columns[k];
      const double value = value_of(c);
      if (c.kind == ColumnKind::name) {
        append_csv_text(out, name);
      } else if (c.kind == ColumnKind::event) {
        append_csv_text(out, row.event);
      } else if (std::isfinite(value) && c.kind == ColumnKind::date) {
        append_iso_date(out, value);
      } else {
        // A missing date or number also ends up here, and append_number leaves the cell empty for
        // it.
        append_number(out, value);
      }
    }
    return out;
  };
  const auto json_reference = [&row, &value_of](const std::vector<Column>& columns,
                                                std::string_view name) {
    std::string out = "{";
    for (std::size_t k = 0; k < columns.size(); ++k) {
      if (k > 0) out.push_back(',');
      const Column& c = columns[k];
      append_json_text(out, c.key);
      out.push_back(':');
      const double value = value_of(c);
      if (c.kind == ColumnKind::name) {
        // An empty event fails this branch and, having the value NaN, falls through to null; an
        // empty name is still written as "".
        append_json_text(out, name);
      } else if (c.kind == ColumnKind::event && !row.event.empty()) {
        append_json_text(out, row.event);
      } else if (!std::isfinite(value)) {
        out += "null";
      } else if (c.kind == ColumnKind::date) {
        out.push_back('"');
        append_iso_date(out, value);
        out.push_back('"');
      } else {
        append_number(out, value);
      }
    }
    return out + "}";
  };
  for (const std::vector<Column>& columns : column_lists) {
    for (const std::string& name : names) {
      RowWriter csv(Format::csv, columns, name);
      RowWriter json(Format::json, columns, name);
      // Four rows go through the same pair of writers, so anything left over from one row would
      // show in the next. The dates, 0.3 day apart, stay within one day. The long event of k = 3
      // takes 604 characters in CSV: 600 for the doubled quotes, two for the comma and line feed,
      // two for the outer quotes.
      for (int k = 0; k < 4; ++k) {
        // The night's event: none, a name, and a text longer than a row's
        // room that its format has to quote.
        const std::string event = k == 1   ? "well_placed_start"
                                  : k == 3 ? std::string(300, '"') + ",\n"
                                           : "";
        row.event = event;
        row.jd = 2447800.5 + 0.3 * k;
        row.ra_deg = 91.5 + 1.0 / 3.0 * k;
        row.v_mag = k == 1 ? std::nullopt : std::optional<double>(8.5);
        row.delta_au = k == 2 ? std::numeric_limits<double>::quiet_NaN() : 2.5;
        // The text already in the line must survive, since rows are appended to it.
        std::string line = "kept|";
        csv.append_row(line, row);
        EXPECT_EQ(line, "kept|" + csv_reference(columns, name)) << name << " " << columns.size();
        line.clear();
        json.append_row(line, row);
        EXPECT_EQ(line, json_reference(columns, name)) << name << " " << columns.size();
      }
    }
  }
}

TEST(RowColumns, TheDateColumnsFollowTheTimeScaleAndEveryKeyIsUnique) {
  RowModel universal;
  universal.universal_time = true;
  const auto keys = [](const std::vector<Column>& columns) {
    std::vector<std::string> out;
    for (const Column& c : columns) out.emplace_back(c.key);
    return out;
  };
  const std::vector<std::string> tt = keys(columns_for(RowModel{}));
  const std::vector<std::string> ut = keys(columns_for(universal));
  ASSERT_GE(tt.size(), 3u);
  EXPECT_EQ(tt[1], "date_tt");
  EXPECT_EQ(tt[2], "jd_tt");
  EXPECT_EQ(ut[1], "date_ut");
  EXPECT_EQ(ut[2], "jd_ut");
  EXPECT_EQ(tt.size(), ut.size());
  std::set<std::string_view> seen;
  for (const Column& c : all_columns()) {
    EXPECT_TRUE(seen.insert(c.key).second) << c.key;
    EXPECT_FALSE(c.meaning.empty()) << c.key;
    // A null value function must mark exactly the two kinds whose cells are text; code that calls
    // it relies on this.
    EXPECT_EQ(c.kind == ColumnKind::name || c.kind == ColumnKind::event, c.value == nullptr)
        << c.key;
  }
}

// The site's columns follow the columns of every table, which keep their
// order (the motion's position angle beside its rate).
TEST(RowColumns, TheSitesColumnsFollowEveryTablesColumns) {
  RowModel universal;
  universal.universal_time = true;
  // The site model is a copy of the UT one, so both tables have the same date columns and differ
  // by the site alone.
  RowModel site = universal;
  site.site_fixed = astro::Vector3{};
  const std::vector<Column> plain = columns_for(universal);
  const std::vector<Column> at_site = columns_for(site);
  // Being strictly longer ensures that the loop reaches every plain column and at least one of the
  // site's.
  ASSERT_GT(at_site.size(), plain.size());
  for (std::size_t k = 0; k < at_site.size(); ++k) {
    if (k < plain.size()) {
      EXPECT_EQ(at_site[k].key, plain[k].key) << k;
    } else {
      EXPECT_EQ(at_site[k].shown, Shown::site) << at_site[k].key;
    }
  }
  EXPECT_EQ(plain.back().key, "pa_deg");
}

}  // namespace
}  // namespace mpeph::rows
