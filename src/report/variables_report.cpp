// The variable and constant report in both of its modes.
#include "report/variables_report.h"

#include <algorithm>
#include <vector>

#include "engine/analysis.h"
#include "report/declaration_text.h"
#include "report/file_report.h"
#include "report/ident_order.h"
#include "report/table_lookup.h"

namespace vexilo::report {
namespace {

// Prints identifier declarations in one of two layouts. VariablesReport checks the analysis phase
// and hands over to VarsReport, which brackets the chosen layout between BeginReport and
// EndReport. GlobalsByName sorts a list of indexes and leaves the table's order alone, whereas
// AllByFile follows the table's own order.
void GlobalsByName(ReportWriter& out, const Analysis& a) {
  out.OutHeading(ProjectTitle(a), "GLOBAL VARS AND CONSTS");
  std::vector<int32_t> sorted;
  for (int32_t i = 1; query::IsIdentIndex(a, i); ++i) sorted.push_back(i);
  SortIdentsByName(a, sorted);
  // Run twice over the same sorted list, for variables and then constants; module-level
  // identifiers are sorted too but dropped here.
  auto list = [&](bool constants) {
    for (const int32_t i : sorted) {
      const IdentRecord& ident = a.Idents[i];
      if (ident.IsGlobal && ident.IsConst == constants)
        out.OutLine2(IdentText(ident), query::FileNameOf(a, ident.FileIdx));
    }
  };
  out.OutHeading("GLOBAL VARIABLES:", "");
  list(false);
  out.OutLine("");
  out.OutHeading("GLOBAL CONSTANTS:", "");
  list(true);
}

void AllByFile(ReportWriter& out, const Analysis& a) {
  out.OutHeading(ProjectTitle(a), "VARS AND CONSTS");
  int32_t file = -1;
  for (int32_t i = 1; query::IsIdentIndex(a, i); ++i) {
    // A section starts where FileIdx changes: 3, 3, 5 gives two sections. This relies on a file's
    // identifiers being adjacent, or its heading would appear again.
    if (a.Idents[i].FileIdx == file) continue;
    file = a.Idents[i].FileIdx;
    out.OutLine("");
    out.OutHeading("FILE: " + query::FileNameOf(a, file), "");
    FileIdentListing(out, a, file);
  }
}

}  // namespace

void VarsReport(ReportWriter& out, const Analysis& analysis, VarsListType mode) {
  out.BeginReport();
  if (mode == VarsListType::GlobalsByName) {
    GlobalsByName(out, analysis);
  } else {
    AllByFile(out, analysis);
  }
  out.EndReport();
}

ReportResult VariablesReport(ReportWriter& out, const Analysis& analysis,
                             const VariablesOptions& options) {
  // Checked before BeginReport, so a refused command leaves the destination untouched.
  if (analysis.AnalysisPhase < 1)
    return ReportResult{false, kPhaseOneNotEnded, MessageIcon::Information};
  VarsReport(out, analysis, options.listType);
  return ReportResult{};
}

}  // namespace vexilo::report
