// mpeph-els --epoch: the orbit integrated with the planets to a new
// osculating epoch, and the mark of a line whose epoch two-body motion moved.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "els/convert.h"
#include "support/run_mpeph.h"

namespace mpeph::els {
namespace {

const std::string kIcarus =
    "01566   16.53  0.15 K25BL 153.07893   31.43821   87.95243   22.80320  0.8270057  "
    "0.88054806   1.0780378";
const std::string kSwiftTuttle =
    "0109P         1992 12 19.8047  0.979463  0.962634  153.2308  139.5093  113.3770  20240629   "
    "4.0  6.0  109P/Swift-Tuttle";

ConvertedLine converted(const std::string& line, const ConvertOptions& options) {
  const auto r = convert_mpc_line(line, options);
  if (const auto* e = std::get_if<FieldError>(&r)) {
    ADD_FAILURE() << e->field << ": " << e->reason;
    return {};
  }
  return std::get<ConvertedLine>(r);
}

ConvertOptions integrated_to(const std::string& date) {
  ConvertOptions options;
  options.epoch = parse_epoch_argument(date);
  options.planets = std::make_shared<planets::PlanetCache>();
  return options;
}

// The default line's epoch is a day near a perihelion reached by two-body
// motion: marked.  Integrated to a day of 1900-1999 the line's epoch is that
// day, where its orbit osculates: unmarked.  Integrated to a day beyond, the
// line's epoch is moved again: marked.  Each passes the read-back check.
TEST(EpochOption, TheMarkTellsWhetherTheLinesEpochOsculates) {
  struct Case {
    std::string line;
    const char* epoch;  // nullptr: the default
    bool marked;
    const char* written_epoch;  // columns 89-94, or nullptr
  };
  const Case cases[] = {
      {kIcarus, nullptr, true, nullptr},
      {kIcarus, "1990-01-01", false, "900101"},
      {kIcarus, "2030-06-01", true, nullptr},
      {kSwiftTuttle, nullptr, true, nullptr},
      {kSwiftTuttle, "1992-12-01", false, "921201"},
  };
  for (const Case& c : cases) {
    const ConvertedLine out =
        converted(c.line, c.epoch ? integrated_to(c.epoch) : ConvertOptions{});
    ASSERT_GE(out.text.size(), 94u) << c.line;
    EXPECT_EQ(out.text[80], c.marked ? '*' : ' ') << (c.epoch ? c.epoch : "default");
    if (c.written_epoch) {
      EXPECT_EQ(out.text.substr(88, 6), c.written_epoch);
    }
    EXPECT_LE(out.read_back_arcseconds, 0.1) << (c.epoch ? c.epoch : "default");
  }
}

// The integration to the catalogue's own epoch changes nothing; to another
// epoch the orbit changes by what the planets do to it.
TEST(EpochOption, TheOrbitChangesByThePlanetsPull) {
  const ConvertedLine plain = converted(kIcarus, {});
  const ConvertedLine same = converted(kIcarus, integrated_to("2025-11-21"));
  EXPECT_EQ(same.text, plain.text);
  const ConvertedLine moved = converted(kIcarus, integrated_to("1990-01-01"));
  // The angles (columns 21-49) differ after 36 years of the planets' pull.
  EXPECT_NE(moved.text.substr(20, 29), plain.text.substr(20, 29));
}

// Round trip: the line integrated back to 1990 and tabled by mpeph
// --perturbed forward again to 2025 gives the table that two-body motion
// gives from the catalogue's line near its epoch, to the printed digits.
TEST(EpochOption, IntegratedBackAndForwardGivesTheTableNearTheEpoch) {
  const std::string back = converted(kIcarus, integrated_to("1990-01-01")).text;
  const std::string plain = converted(kIcarus, {}).text;
  const std::vector<std::string> span = {"--from",     "2025-11-01", "--to",
                                         "2025-12-01", "--step",     "5"};
  std::vector<std::string> perturbed = span;
  perturbed.push_back("--perturbed");
  const mpeph::testing::RunOutput there =
      mpeph::testing::run_mpeph({.els_in = back + "\r\n", .arguments = perturbed});
  const mpeph::testing::RunOutput here =
      mpeph::testing::run_mpeph({.els_in = plain + "\r\n", .arguments = span});
  ASSERT_EQ(there.exit_status, 0) << there.error_stream;
  ASSERT_TRUE(there.eph_out && here.eph_out);
  EXPECT_EQ(*there.eph_out, *here.eph_out);
}

}  // namespace
}  // namespace mpeph::els
