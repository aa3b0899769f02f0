// The list of the project's procedures file by file, the used, the unused or both, each as
// its procedure section with the details chosen.
#pragma once

#include "report/report_result.h"
#include "report/report_writer.h"

namespace vexilo {
class Analysis;
}

namespace vexilo::report {

// The choices of the "List procedures" dialog.
struct ProcedureListOptions {
  bool usedProcs = true;     // procedures marked alive
  bool unusedProcs = true;   // procedures not marked alive
  bool comments = true;      // each procedure's listing, else its first line only
  bool callingProcs = true;  // the procedures that call it
  bool calledProcs = true;   // the procedures it calls
};

// Refused before phase 1 has ended.
ReportResult ProcedureListReport(ReportWriter& out, const Analysis& analysis,
                                 const ProcedureListOptions& options);

}  // namespace vexilo::report
