// Procedure call tree reports: who calls whom, expanded from each root by the query layer's
// tree walk (engine/query/tree_walk.h), one line per node, indented by depth.
#pragma once

#include <cstdint>

#include "report/report_result.h"
#include "report/report_writer.h"

namespace vexilo {
class Analysis;
}

namespace vexilo::report {

// Every procedure in table order as a root, under a line naming each file.
void AllProcsTreeReport(ReportWriter& out, const Analysis& analysis);
// The procedures of one file as roots (fileIdx: the selected file, 0 for none).
ReportResult FileProcsTreeReport(ReportWriter& out, const Analysis& analysis, int32_t fileIdx);
// The tree of one procedure (procIdx: the selected procedure, 0 for none).
ReportResult ProcTreeReport(ReportWriter& out, const Analysis& analysis, int32_t procIdx);

}  // namespace vexilo::report
