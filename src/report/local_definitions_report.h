// The names of every local variable, constant and parameter in table order, one per line.
#pragma once

#include "report/report_writer.h"

namespace vexilo {
class Analysis;
}

namespace vexilo::report {

void LocalDefinitionsReport(ReportWriter& out, const Analysis& analysis);

}  // namespace vexilo::report
