// The problem report: binary sources, files without Option Explicit, dead procedures,
// variables and constants, minimizable forms without an icon, and the executable's icon and
// title. Sections whose analysis phase has not ended say so instead of listing.
#pragma once

#include "report/report_writer.h"

namespace vexilo {
class Analysis;
}

namespace vexilo::report {

void ProblemReport(ReportWriter& out, const Analysis& analysis);

}  // namespace vexilo::report
