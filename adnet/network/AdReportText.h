#pragma once
// The operator's report as text: one table of requests per app key and unit, one of what was seen per
// app key, placement and unit. Columns are padded to line up; app keys are printed whole, since the
// operator reads the report to tell the apps apart.
#include <string>

#include "adnet/network/AdReport.h"

namespace adnet {

std::string AdReportText(const AdReport& report);

}  // namespace adnet
