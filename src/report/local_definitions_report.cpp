// The local definitions report.
#include "report/local_definitions_report.h"

#include "engine/analysis.h"
#include "engine/text_utils.h"

namespace vexilo::report {

void LocalDefinitionsReport(ReportWriter& out, const Analysis& analysis) {
  out.BeginReport();
  // Entry 0 is skipped, and the table's size limits the loop too, so a NumLocals that is too large
  // reads nothing past the end.
  for (int32_t i = 1;
       i <= analysis.NumLocals && i < static_cast<int32_t>(analysis.LocalNames.size()); ++i)
    out.OutLine(TrimTrailingSpaces(analysis.LocalNames[i].Name));
  out.EndReport();
}

}  // namespace vexilo::report
