// The night's events in full precision, for the test against PyEphem
// (night_pyephem_test.py): the same command line as mpeph's (--elements
// FILE --site ... --night DATE, and the air), the same computations, the
// moments printed as Julian Dates (UT) with all their digits instead of the
// minutes of the night's lines.
#include <charconv>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "astro/iau1976_precession.h"
#include "astro/orbit.h"
#include "driver/night_lines.h"
#include "driver/observables.h"
#include "driver/options.h"
#include "elements/element_layouts.h"
#include "elements/element_record.h"

namespace {

// Called without a precision, to_chars writes the shortest digits that read back as the same
// double. It adds no terminating null, so the string is built from the two pointers.
std::string jd_text(double jd) {
  char digits[64];
  const auto end = std::to_chars(digits, digits + sizeof digits, jd).ptr;
  return std::string(digits, end);
}

}  // namespace

int main(int argc, char** argv) {
  using namespace mpeph;
  std::vector<std::string_view> arguments(argv + 1, argv + argc);
  const driver::CommandLine line = driver::parse_command_line(arguments);
  // The night and the element path are optionals dereferenced further down, so a run lacking
  // either ends here with status 2.
  if (line.kind != driver::CommandLine::Kind::run || !line.options.night ||
      !line.options.element_path) {
    std::cerr << "night_events: " << line.error << "\n";
    return 2;
  }
  const driver::RunOptions& options = line.options;
  std::ifstream file(*options.element_path);
  std::string record;
  std::getline(file, record);
  // getline leaves the carriage return of a CRLF file at the end. It has to go before the padding,
  // or it would stay inside the record.
  if (!record.empty() && record.back() == '\r') record.pop_back();
  // Fills a short line with blanks to the fixed record length and cuts a longer one.
  record.resize(elements::kRecordLength, ' ');
  const elements::ElementResult element = elements::read_element_record(record);
  if (element.outcome == elements::RecordOutcome::rejected) {
    std::cerr << "night_events: the element line is rejected\n";
    return 2;
  }
  const astro::OrbitGeometry geometry = astro::orbit_geometry(element.elements.orbit);
  driver::RowModel model;
  model.universal_time = true;
  model.site_fixed = astro::site_earth_fixed(*options.site);
  model.site = options.site;
  model.air = options.air;
  model.sky_axes = astro::precession_1950_to_j2000();
  // Holds geometry and model by reference, so both must outlive the search; the lambdas in object
  // refer to this one in the same way.
  const auto at = [&](double jd) { return driver::object_horizontal(jd, geometry, model); };
  const driver::ObjectSky object{
      [&](double jd) { return at(jd).unrefracted_altitude_deg; },
      [&](double jd) { return at(jd).altitude_deg; },
      [&](double jd) { return at(jd).hour_angle_hours; },
  };
  const driver::NightRequest& request = *options.night;
  const driver::NightEvents events =
      driver::night_events(request, object, sky::horizon_refraction_deg(options.air));
  // Noon, sunset and sunrise come with the parsed request; only the object's own events are
  // computed here.
  std::string out = "{\"noon\": " + jd_text(request.night.noon);
  out += ", \"sunset\": " + jd_text(request.night.start);
  out += ", \"sunrise\": " + jd_text(request.night.end);
  const auto list = [&out](const char* key, const std::vector<double>& values) {
    out += std::string(", \"") + key + "\": [";
    // The comma goes before each value but the first, so an empty list prints as [].
    for (std::size_t k = 0; k < values.size(); ++k) out += (k ? ", " : "") + jd_text(values[k]);
    out += "]";
  };
  std::vector<double> risings;
  std::vector<double> settings;
  // Splits the crossings by direction and keeps their order within each list.
  for (const sky::Crossing& c : events.horizon) (c.upward ? risings : settings).push_back(c.jd_ut);
  list("risings", risings);
  list("settings", settings);
  list("transits", events.transits);
  out += "}\n";
  std::cout << out;
  return 0;
}
