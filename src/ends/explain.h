// The line on standard error that tells, in plain words, why a run ended:
// every end but a finished table gets one ("mpeph: " and these words).  The
// console and the table file keep their classic texts; this line is where a
// user learns which file, field, answer or system call it was, and why.
#pragma once

#include <string>
#include <string_view>

#include "ends/run_end.h"

namespace mpeph::ends {

// The words of an end: its cause as the failing code filled it (what,
// during, the system's reason, the hint), completed from the end's kind,
// code and place where the cause is silent.  Never empty.
std::string plain_words(const RunEnd& end);
// The words of a cause alone: what, during, the system's reason, the hint.
std::string plain_words(const Cause& cause);

// Text quoted for a line: "1990 13 01" with its quotes.
std::string quoted(std::string_view text);

// Text as a one-line report shows it (from a line of ELS.IN, an answer, an
// argument): each C0 control character and DEL as "?", so that the report
// stays one line; each other byte that a terminal would not show as text as
// "\xHH", as mpeph-els shows them: the C1 controls (bytes 0x80 to 0x9F, an
// 8-bit CSI among them, and their UTF-8 forms) and every byte that is not
// part of well-formed UTF-8.  The characters of well-formed UTF-8 stay as
// they are.
std::string printable(std::string_view text);

// The name of a signal and what it is: "SIGINT (interrupt)".
std::string signal_words(int signal_number);

}  // namespace mpeph::ends
