// Dates and steps as the chart writes them: whole days, times of day in
// hours, steps under a day in hours.
#include "chart/svg_text.h"

#include <gtest/gtest.h>

#include "chart/chart.h"

namespace mpeph::chart {
namespace {

TEST(DateLabels, DaysAndHours) {
  struct Case {
    double day;
    bool with_year;
    const char* expected;
  };
  const Case cases[] = {
      {1.0, true, "1990 Apr 1"},     {13.0, false, "Apr 13"},
      {13.54, false, "Apr 13 13h"},  // 12.96 h: the table's 0.01 day of 13h
      {13.5, false, "Apr 13 12h"},   {13.04, false, "Apr 13 1h"},
      {13.1, false, "Apr 13 2h24m"}, {13.99, false, "Apr 13 23h46m"},
      {13.004, false, "Apr 13"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(date_label(1990, 4, c.day, c.with_year), c.expected) << c.day;
  }
}

// A table of hourly rows says so in its heading.
TEST(DateLabels, StepsUnderADayInHours) {
  struct Case {
    double step;  // days
    const char* expected;
  };
  const Case cases[] = {{1.0 / 24.0, "every 1 h, 6 dates"},
                        {0.25, "every 6 h, 6 dates"},
                        {0.5 / 24.0, "every 0.5 h, 6 dates"},
                        {1.0, "every 1 day, 6 dates"},
                        {2.5, "every 2.5 days, 6 dates"}};
  for (const Case& c : cases) {
    Table table;
    table.name = "HOURLY";
    for (int i = 0; i < 6; ++i) {
      TableRow r;
      r.year = 1990;
      r.month = 4;
      r.day = 13.0 + c.step * i;
      r.jd = 2447994.5 + c.step * i;
      r.ra_hours = 5.0 + 0.01 * i;
      r.dec_degrees = 20.0;
      table.rows.push_back(r);
    }
    const Chart chart = draw_chart(table, {}, {});
    EXPECT_NE(chart.svg.find(c.expected), std::string::npos) << c.expected;
  }
}

}  // namespace
}  // namespace mpeph::chart
