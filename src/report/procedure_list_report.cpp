// The procedure list report.
#include "report/procedure_list_report.h"

#include "engine/analysis.h"
#include "report/procedure_report.h"
#include "report/table_lookup.h"

namespace vexilo::report {

ReportResult ProcedureListReport(ReportWriter& out, const Analysis& analysis,
                                 const ProcedureListOptions& options) {
  // Returning before BeginReport means a refused list never opens a report on out.
  if (analysis.AnalysisPhase < 1)
    return ReportResult{false, kPhaseOneNotEnded, MessageIcon::Information};
  // One object serves the whole loop, so the source file it holds open carries over from one
  // procedure to the next.
  ProcSections sections(analysis,
                        ReportFlags{options.comments, options.callingProcs, options.calledProcs});
  out.BeginReport();
  out.OutHeading(ProjectTitle(analysis), "PROCEDURE LIST");
  out.OutLine("");
  bool firstFile = true;
  // Library procedures have no declarations section: they follow under the last file.
  for (int32_t p = 1; query::IsProcIndex(analysis, p); ++p) {
    const ProcRecord& proc = analysis.Procs[p];
    // A declarations entry starts a new file and gives only its heading. The used and unused
    // choices do not apply to it, so a file whose procedures are all left out still gets its
    // heading.
    if (proc.IsDeclarations) {
      out.OutLine("");
      if (!firstFile) out.OutPageBreak();
      firstFile = false;
      out.OutHeading(query::FileNameOf(analysis, proc.FileIdx), "");
    } else if (proc.IsAlive ? options.usedProcs : options.unusedProcs) {
      sections.Report(out, p);
    }
  }
  out.EndReport();
  return ReportResult{};
}

}  // namespace vexilo::report
