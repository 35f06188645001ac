// The sample element lines, the program's console texts and the column
// helper that the tests of several folders share.
#pragma once

#include <cstddef>
#include <string>

namespace mpeph::testing {

// The first lines of the sample ELS.IN files of examples/ (the e2e tests read
// those files themselves): columns 1 to 94 of the packed layout, 1 to 66 of
// the named one.
inline const std::string kCeresLine =
    "00001 3.32287.265000 71.238647 80.03834010.6065140.078000000.213962312 2.7685000  0.11  "
    "891001";
inline const std::string kVestaNamedLine =
    "VESTA      3.16 901105  152.19  149.94 103.37  7.14  0.0906 2.3607";
inline const std::string kErosLine =
    "0043311.16172.017914178.843379303.59739110.8234660.222589020.559879540 1.4579400  0.46  "
    "900101";
inline const std::string kAustinParabolicLine =
    "89X1  6.00 -8.913800 61.570900 75.30430058.9370001.000000000.000000000 0.3494280  0.15  "
    "900401";

// Catalogue lines as published: (1566) Icarus as MPCORB.DAT gives it for
// the epoch 2025 November 21 (to its semimajor axis, the line of
// mpeph-els --help), and C/1995 O1 Hale-Bopp from the MPC's CometEls of 2022
// August 24 as Debian's kstars-data ships it, in the CometEls columns.
inline const std::string kIcarusMpcorbLine =
    "01566   16.53  0.15 K25BL 153.07893   31.43821   87.95243   22.80320  0.8270057  "
    "0.88054806   1.0780378";
inline const std::string kHaleBoppCometElsLine =
    "    CJ95O010  1997 03 29.6466  0.890662  0.994972  130.4139  282.7613   89.2742  20220824"
    "  -2.0  4.0  C/1995 O1 (Hale-Bopp)";

// The console's texts, with their line ends.
inline const std::string kDatePrompts =
    "Enter initial and final dates (return for default)\r\nYYYY MM DD.DDDDD\r\n";
inline const std::string kStepPrompts =
    "\r\nEnter step (return for default = 10.0 days)\r\nXX.XXXXX\r\n";
inline const std::string kStopText = "Stop - Program terminated.\r\n";

// The line with `text` written over its columns from `first_column` (counted
// from 1); the line is blank-extended when the text reaches past its end.
inline std::string with_columns(std::string line, std::size_t first_column,
                                const std::string& text) {
  const std::size_t end = first_column - 1 + text.size();
  if (line.size() < end) line.resize(end, ' ');
  line.replace(first_column - 1, text.size(), text);
  return line;
}

}  // namespace mpeph::testing
