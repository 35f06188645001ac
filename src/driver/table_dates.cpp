#include "driver/table_dates.h"

#include "driver/diagnostics.h"

namespace mpeph::driver {

std::string table_date_words(double jd) { return "for the table date " + date_words(jd); }

}  // namespace mpeph::driver
