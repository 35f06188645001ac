/*
 * Builds input tables for the chart tests, runs programs through the shell and picks numbers and
 * text out of the SVG that comes back. A table made by table_text or ceres_table is a plain
 * string, which a test can save with write_bytes inside a ScratchFolder and pass by path to
 * run_program. The readers at the end search the SVG as text through attribute and numbers_in,
 * with no XML parser, so they depend on how the document is spelled. The helpers share no state
 * except the scratch folder, which must outlive every path taken from it.
 */
#include "chart_support.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <stdexcept>

#include "chart/sky.h"
#include "support/run_mpeph.h"

namespace mpeph::chart::testing {
namespace {

// Inside single quotes the shell takes everything literally except the quote itself, so each one
// closes the string, adds an escaped quote and reopens it: it's becomes 'it'\''s'.
std::string quoted(const std::string& s) {
  std::string out = "'";
  for (const char c : s) {
    if (c == '\'') {
      out += "'\\''";
    } else {
      out += c;
    }
  }
  return out + "'";
}

// The numbers of a points attribute ("x,y x,y ...").
std::vector<double> numbers_in(const std::string& text) {
  std::vector<double> out;
  const char* p = text.c_str();
  char* end = nullptr;
  // strtod leaves end at p when it finds no number, which ends the loop at the end of the text or
  // at the first thing that is not a number.
  for (double v = std::strtod(p, &end); end != p; v = std::strtod(p, &end)) {
    out.push_back(v);
    p = end;
    while (*p == ',' || *p == ' ') ++p;
  }
  return out;
}

}  // namespace

ScratchFolder::ScratchFolder() {
  std::string pattern = (std::filesystem::temp_directory_path() / "mpeph-chart-XXXXXX").string();
  // mkdtemp replaces the X's in place, so the name is right for folder_ only after the call.
  if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("no temporary folder");
  folder_ = pattern;
}

ScratchFolder::~ScratchFolder() {
  // The overload with an error code does not throw when removal fails; an exception leaving a
  // destructor would end the whole test run.
  std::error_code ignored;
  std::filesystem::remove_all(folder_, ignored);
}

StarData package_sky(const Table& table, const std::string& star_file,
                     const std::vector<SkyCap>& region) {
  StarData sky;
  const SkyFrame frame = sky_frame(table);
  sky.limit = star_limit(table, std::nullopt);
  sky.star_source = star_file;
  const std::string stars = read_file(star_file).value_or("");
  sky.proper_motions = is_star_catalogue(stars);
  // The reader gets this by address, so faintest_passed_over is copied out only after the stars
  // are read.
  StarRegion passed{region};
  sky.stars = read_any_stars(stars, frame, sky.limit, &passed).items;
  sky.faintest_passed_over = passed.faintest_passed_over;
  const std::string folder = kSystemSkyFolder;
  if (const auto text = read_file(folder + "cnames.dat")) {
    sky.names = read_constellation_names(*text, frame).items;
  }
  if (const auto text = read_file(folder + "cbounds.dat")) {
    sky.boundaries = read_boundaries(*text, frame).items;
  }
  if (const auto text = read_file(folder + "milkyway.dat")) {
    sky.milky_way = read_milky_way(*text, frame).items;
  } else {
    // Missing names or boundaries just leave their lists as they are, but a missing Milky Way is
    // recorded by its path.
    sky.milky_way_missing = folder + "milkyway.dat";
  }
  return sky;
}

std::string read_bytes(const std::filesystem::path& path) {
  return read_file(path.string()).value_or(std::string{});
}

void write_bytes(const std::filesystem::path& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary);
  out << bytes;
}

ProcessResult run_program(const std::string& program, const std::vector<std::string>& arguments,
                          const ScratchFolder& scratch, const std::string& input_file) {
  std::string command = quoted(program);
  // The separator stays unquoted so that the shell acts on a redirection, while the word after it
  // is quoted and may hold blanks or quotes.
  const auto append = [&command](std::string_view separator, const std::string& word) {
    command += separator;
    command += quoted(word);
  };
  for (const std::string& a : arguments) append(" ", a);
  append(" < ", input_file.empty() ? "/dev/null" : input_file);
  append(" > ", scratch.path("stdout").string());
  append(" 2> ", scratch.path("stderr").string());
  const int raw = std::system(command.c_str());
  ProcessResult result;
  // system returns a wait status, not an exit code, and -1 when no shell could be started.
  result.status = raw != -1 && WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  result.out = read_bytes(scratch.path("stdout"));
  result.err = read_bytes(scratch.path("stderr"));
  return result;
}

bool have_command(const std::string& name) {
  return std::system(("command -v " + quoted(name) + " > /dev/null 2>&1").c_str()) == 0;
}

std::string chart_binary() {
  const char* bin = std::getenv("MPEPH_CHART_BIN");
  return bin != nullptr ? bin : MPEPH_CHART_BIN_PATH;
}

std::string fixture_path(const std::string& name) {
  return std::string(MPEPH_CHART_FIXTURES) + "/" + name;
}

std::string ceres_table(const std::string& answers) {
  mpeph::testing::RunInput input;
  input.els_in = mpeph::testing::read_source_file("examples/01_ceres.ELS.IN");
  input.answers = answers;
  const mpeph::testing::RunOutput run = mpeph::testing::run_mpeph(input);
  if (run.exit_status != 0 || !run.eph_out) throw std::runtime_error("mpeph did not write EPH.OUT");
  return *run.eph_out;
}

std::string row_text(const RowText& row) {
  char text[128];
  // The sign comes from its own flag because an int has no minus zero: south with 0 degrees prints
  // -00. A row of 5 h 7.5 min and 10 degrees 4 min north reads "1990 01 01    05 07.50   +10
  // 04.0".
  std::snprintf(text, sizeof text, "%4d %02d %02d    %02d %05.2f   %c%02d %04.1f", row.year,
                row.month, row.day, row.ra_hours, row.ra_minutes, row.south ? '-' : '+',
                row.dec_degrees, row.dec_minutes);
  std::string out = text;
  // The fixed figures are 42 characters wide too, so both kinds of row have the same length.
  out += row.full ? "    1.234    2.345   120.5    20.1    10.3" : std::string(42, ' ');
  return out;
}

std::string table_text(const std::string& name, const std::vector<RowText>& rows,
                       const std::string& time_scale, const std::string& equinox) {
  std::string out = name;
  if (out.size() < 9) out.resize(9, ' ');
  out += "\r\nDate    " + time_scale + "    R. A. (" + equinox +
         ") Decl.     Delta      r     Elong.  Phase     V  \r\n";
  for (const RowText& r : rows) out += row_text(r) + "\r\n";
  return out + "\x1a";
}

namespace {

// The value of attribute `name` in the element starting at `element`.
std::string attribute(const std::string& svg, std::size_t element, const std::string& name) {
  const std::size_t close = svg.find('>', element);
  // The leading blank keeps a search for x from matching cx; a match beyond the closing bracket
  // belongs to a later element and counts as absent.
  const std::size_t at = svg.find(" " + name + "=\"", element);
  if (at == std::string::npos || at > close) return {};
  // The 3 covers the blank, the equals sign and the opening quote.
  const std::size_t begin = at + name.size() + 3;
  return svg.substr(begin, svg.find('"', begin) - begin);
}

}  // namespace

std::vector<Pixel> path_points(const std::string& svg) {
  const std::size_t id = svg.find(" id=\"path\"");
  if (id == std::string::npos) return {};
  // The id need not be the first attribute, so the search goes back to the bracket that opens its
  // element.
  const std::size_t element = svg.rfind('<', id);
  if (svg.compare(element, 7, "<circle") == 0) {
    return {{std::stod(attribute(svg, element, "cx")), std::stod(attribute(svg, element, "cy"))}};
  }
  const std::vector<double> v = numbers_in(attribute(svg, element, "points"));
  std::vector<Pixel> out;
  // Numbers pair up as x and y, so "10,20 30,40" gives two points; an odd number left at the end
  // is dropped.
  for (std::size_t i = 0; i + 1 < v.size(); i += 2) out.push_back({v[i], v[i + 1]});
  return out;
}

std::vector<Disc> star_discs(const std::string& svg) {
  const std::size_t begin = svg.find("<g id=\"stars\"");
  if (begin == std::string::npos) return {};
  const std::size_t end = svg.find("</g>", begin);
  std::vector<Disc> out;
  // A failed find gives npos, which is never below end, so the loop also stops when no circle is
  // left. A missing cx, cy or r makes stod throw.
  for (std::size_t at = svg.find("<circle", begin); at < end; at = svg.find("<circle", at + 1)) {
    out.push_back({{std::stod(attribute(svg, at, "cx")), std::stod(attribute(svg, at, "cy"))},
                   std::stod(attribute(svg, at, "r"))});
  }
  return out;
}

}  // namespace mpeph::chart::testing

namespace mpeph::chart::testing {

std::vector<TextElement> text_elements(const std::string& svg) {
  std::vector<TextElement> out;
  for (std::size_t at = svg.find("<text "); at != std::string::npos;
       at = svg.find("<text ", at + 1)) {
    TextElement t;
    t.at = {std::stod(attribute(svg, at, "x")), std::stod(attribute(svg, at, "y"))};
    t.font = std::stod(attribute(svg, at, "font-size"));
    t.anchor = attribute(svg, at, "text-anchor");
    const std::size_t open = svg.find('>', at) + 1;
    std::string raw = svg.substr(open, svg.find("</text>", open) - open);
    // The five escapes the SVG writer uses.
    static const std::pair<const char*, const char*> kEscapes[] = {
        {"&lt;", "<"}, {"&gt;", ">"}, {"&quot;", "\""}, {"&apos;", "'"}, {"&amp;", "&"}};
    // The ampersand must come last: "&amp;lt;" stands for the text "&lt;", and decoding it first
    // would turn that into "<".
    for (const auto& [from, to] : kEscapes) {
      // Searching on from p + 1 keeps a decoded ampersand from starting another escape, so
      // "&amp;amp;" ends as "&amp;".
      for (std::size_t p = raw.find(from); p != std::string::npos; p = raw.find(from, p + 1)) {
        raw.replace(p, std::string(from).size(), to);
      }
    }
    t.content = raw;
    out.push_back(t);
  }
  return out;
}

}  // namespace mpeph::chart::testing
