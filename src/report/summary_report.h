// The project summary: the key counts of the tables as they are, against the limits Visual
// Basic 3 sets, with an estimate of the global symbol table.
#pragma once

#include "report/report_writer.h"

namespace vexilo {
class Analysis;
}

namespace vexilo::report {

void SummaryReport(ReportWriter& out, const Analysis& analysis);

}  // namespace vexilo::report
