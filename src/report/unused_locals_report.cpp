// The unused local names report, from the query that reads each file's procedure bodies.
#include "report/unused_locals_report.h"

#include <string>

#include "engine/analysis.h"
#include "engine/query/file_procs.h"
#include "engine/query/tables.h"
#include "engine/query/unused_locals.h"
#include "engine/text_utils.h"
#include "report/table_lookup.h"

namespace vexilo::report {
namespace {

// The file's procedures with unused names; its heading first. Returns how many there were,
// or 1 for a source that could not be read (said once, for the whole file).
int FileSection(ReportWriter& out, const Analysis& a, int32_t fileIdx) {
  int found = 0;
  for (const int32_t p : query::BodyProcsOfFile(a, fileIdx)) {
    const query::UnusedLocals& unused = query::UnusedLocalsOf(a, p);
    if (unused.read && unused.names.empty()) continue;
    if (found == 0) out.OutHeading(query::FileNameOf(a, fileIdx), "");
    if (!unused.read) {
      out.OutLine(query::UnusedLine(unused));
      return 1;
    }
    if (found > 0) out.OutLine("");
    const ProcRecord& proc = a.Procs[p];
    out.OutLine2(TrimTrailingSpaces(proc.Name), "line " + std::to_string(unused.fileLine));
    for (const query::UnusedName& name : unused.names)
      out.OutLine2("    " + name.name, name.parameter ? "parameter" : "local");
    ++found;
  }
  return found;
}

}  // namespace

ReportResult UnusedLocalsReport(ReportWriter& out, const Analysis& a) {
  if (a.AnalysisPhase < 1) return ReportResult{false, kPhaseOneNotEnded, MessageIcon::Information};
  out.BeginReport();
  out.OutHeading(ProjectTitle(a), "UNUSED LOCAL NAMES");
  out.OutLine("Event procedures' parameters are left out: VB fixes them.");
  int found = 0;
  for (int32_t f = 1; query::IsFileIndex(a, f); ++f) found += FileSection(out, a, f);
  if (found == 0) out.OutLine("None");
  out.EndReport();
  return {};
}

}  // namespace vexilo::report
