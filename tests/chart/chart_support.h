// What the tests of mpeph-chart share: a scratch folder, running a program,
// tables to draw (Ceres from mpeph itself, and hand-made ones) and reading
// the drawn SVG back.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "chart/chart.h"

namespace mpeph::chart::testing {

// A fresh temporary folder, removed with its content at the end of the test.
class ScratchFolder {
 public:
  ScratchFolder();
  ~ScratchFolder();
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;
  std::filesystem::path path(const std::string& name) const { return folder_ / name; }

 private:
  std::filesystem::path folder_;
};

std::string read_bytes(const std::filesystem::path& path);
void write_bytes(const std::filesystem::path& path, const std::string& bytes);

struct ProcessResult {
  int status = -1;  // exit status, or -1 when the program did not exit normally
  std::string out;
  std::string err;
};

// Runs the program with the arguments (each passed as it stands), standard
// input from `input_file` (none: /dev/null), in `scratch`.
ProcessResult run_program(const std::string& program, const std::vector<std::string>& arguments,
                          const ScratchFolder& scratch, const std::string& input_file = {});

// Whether a command is found on PATH.
bool have_command(const std::string& name);

// The mpeph-chart executable: MPEPH_CHART_BIN when set, else the one built
// with the tests.  A file of tests/chart/fixtures.
std::string chart_binary();
std::string fixture_path(const std::string& name);
// The Bright Star Catalogue as xplanet installs it.
inline constexpr const char* kSystemStars = "/usr/share/xplanet/stars/BSC";
// The star catalogue to magnitude 9 as kstars-data installs it, and its
// folder of constellation names, boundaries and the Milky Way.
inline constexpr const char* kSystemCatalogue = "/usr/share/kstars/stars.dat";
inline constexpr const char* kSystemSkyFolder = "/usr/share/kstars/";

// The sky data mpeph-chart draws for the table with the stars of
// `star_file`, no constellation figures, and the names, boundaries and
// Milky Way of the system folder where they are installed; with `region`,
// the stars of the catalogue's form only where they may be drawn.
StarData package_sky(const Table& table, const std::string& star_file,
                     const std::vector<SkyCap>& region = {});

// Ceres' default table (1989 October 1 to 1990 March 10, every 10 days), as
// the built mpeph writes it from examples/01_ceres.ELS.IN.
// With other answers to mpeph's questions, another table of Ceres.
std::string ceres_table(const std::string& answers = "\n\n");
// Ceres 2026 to 2027 every 5 days, a path of 225 degrees of right ascension.
inline constexpr const char* kLongCeresAnswers = "2026 01 01\n2027 12 31\n05.00000\n";

// One row of EPH.OUT, laid out by the column table of the README:
// full rows carry fixed distances, angles and V.
struct RowText {
  int year = 1990;
  int month = 1;
  int day = 1;
  int ra_hours = 0;
  double ra_minutes = 0.0;
  bool south = false;
  int dec_degrees = 0;
  double dec_minutes = 0.0;
  bool full = true;
};
std::string row_text(const RowText& row);
// A whole EPH.OUT: name line (the name, blanks to 9 columns), header, rows, CR LF line ends and
// Ctrl-Z; the header names the time scale ("ET", "UT") and the equinox ("1950", "2000").
std::string table_text(const std::string& name, const std::vector<RowText>& rows,
                       const std::string& time_scale = "ET", const std::string& equinox = "1950");

// The points of the path polyline, or its one point (a single row).
std::vector<Pixel> path_points(const std::string& svg);
// The centres and radii of the star discs.
struct Disc {
  Pixel centre;
  double radius = 0.0;
};
std::vector<Disc> star_discs(const std::string& svg);

// Every <text> element: its baseline point, font size, anchor and content
// (unescaped).
struct TextElement {
  Pixel at;
  double font = 0.0;
  std::string anchor;
  std::string content;
};
std::vector<TextElement> text_elements(const std::string& svg);

}  // namespace mpeph::chart::testing
