// The problem report's fixed sections, in their fixed order.
#include "report/problem_report.h"

#include <string>
#include <string_view>
#include <vector>

#include "engine/analysis.h"
#include "engine/path_utils.h"
#include "engine/query/tables.h"
#include "engine/text_utils.h"
#include "report/declaration_text.h"

namespace vexilo::report {
namespace {

std::string Text(std::string_view field) {
  return std::string(TrimTrailingSpaces(field));
}

void PhaseLine(ReportWriter& out, int phase) {
  out.OutLine("Analysis phase " + std::to_string(phase) + " not ended yet");
}

// A list section: its heading, then what list() writes ("None" when it wrote nothing), or
// the phase line when the phase the section needs has not ended.
template <typename List>
void Section(ReportWriter& out, const Analysis& a, std::string_view title, int phase, List list) {
  out.OutHeading(title, "");
  if (a.AnalysisPhase < phase) {
    PhaseLine(out, phase);
    return;
  }
  if (list() == 0) out.OutLine("None");
}

// The Declares entry of each DLL procedure (0 when none fits). Library procedures are
// appended grouped by library in Files order and within a library in declaration order; a
// record that does not fit that order is matched by name and library instead.
std::vector<int32_t> DllDeclarations(const Analysis& a) {
  std::vector<int32_t> order;
  for (int32_t f = 1; query::IsFileIndex(a, f); ++f) {
    if (!a.Files[f].IsLibrary) continue;
    for (int32_t d = 1; d <= a.NumDeclares; ++d)
      if (a.Declares[d].Proc.FileIdx == f) order.push_back(d);
  }
  auto fits = [&a](int32_t d, const ProcRecord& proc) {
    return a.Declares[d].Proc.FileIdx == proc.FileIdx &&
           EqualsIgnoreCase(TrimTrailingSpaces(a.Declares[d].Proc.Name),
                            TrimTrailingSpaces(proc.Name));
  };
  std::vector<int32_t> result(static_cast<std::size_t>(a.NumProcs) + 1, 0);
  std::size_t next = 0;
  for (int32_t p = 1; p <= a.NumProcs; ++p) {
    const ProcRecord& proc = a.Procs[p];
    if (!proc.IsDLL) continue;
    if (next < order.size() && fits(order[next], proc)) {
      result[p] = order[next++];
      continue;
    }
    for (int32_t d = 1; d <= a.NumDeclares && result[p] == 0; ++d)
      if (fits(d, proc)) result[p] = d;
  }
  return result;
}

int BinaryFiles(ReportWriter& out, const Analysis& a) {
  int found = 0;
  for (int32_t f = 1; query::IsFileIndex(a, f); ++f) {
    if (!a.Files[f].IsBasic || !a.Files[f].IsBinary) continue;
    out.OutLine(query::FileNameOf(a, f));
    ++found;
  }
  return found;
}

int FilesWithoutOptionExplicit(ReportWriter& out, const Analysis& a) {
  int found = 0;
  for (int32_t f = 1; query::IsFileIndex(a, f); ++f) {
    const FileRecord& file = a.Files[f];
    if (!file.IsBasic || file.IsBinary || file.HasOptionExplicit) continue;
    out.OutLine(query::FileNameOf(a, f));
    ++found;
  }
  return found;
}

int DeadProcedures(ReportWriter& out, const Analysis& a) {
  const std::vector<int32_t> declarations = DllDeclarations(a);
  int found = 0;
  for (int32_t p = 1; p <= a.NumProcs; ++p) {
    const ProcRecord& proc = a.Procs[p];
    if (proc.IsAlive || proc.IsDeclarations) continue;
    std::string where = query::FileNameOf(a, proc.FileIdx);
    if (proc.IsDLL) {
      const int32_t d = declarations[p];
      where = (d != 0 ? query::FileNameOf(a, a.Declares[d].FileIdx) : std::string()) + " (" +
              where + ")";
    }
    out.OutLine2(Text(proc.Name), where);
    ++found;
  }
  return found;
}

int DeadIdentifiers(ReportWriter& out, const Analysis& a, bool constants) {
  int found = 0;
  for (int32_t i = 1; i <= a.NumIdents; ++i) {
    const IdentRecord& ident = a.Idents[i];
    if (ident.IsAlive || ident.IsConst != constants) continue;
    // A constant reads as every other report shows it, without the blank kept after "=".
    std::string text;
    if (constants) {
      text = IdentText(ident);
    } else {
      text = Text(ident.Name()) + Text(ident.Extra());
      const std::string type = Text(ident.TypeName());
      if (!type.empty()) text += " As " + type;
    }
    out.OutLine2(text, query::FileNameOf(a, ident.FileIdx));
    ++found;
  }
  return found;
}

// A form's own entry without an icon: an empty or "0" resource reference. An own entry of
// any other class (or none at all) counts as well.
bool LacksIcon(const Analysis& a, const FileRecord& form) {
  const int32_t c = form.FirstCtrl;
  if (c < 1 || c > a.NumCtrls || c >= static_cast<int32_t>(a.Controls.size())) return true;
  const ControlRecord& own = a.Controls[c];
  const std::string className = ToLowerAscii(TrimRight(own.ClassName));
  if (className != "form" && className != "mdiform") return true;
  const std::string_view frx = TrimRight(own.FrxFile);
  return frx.empty() || frx == "0";
}

int MinimizableFormsWithoutIcon(ReportWriter& out, const Analysis& a) {
  int found = 0;
  for (int32_t f = 1; query::IsFileIndex(a, f); ++f) {
    const FileRecord& file = a.Files[f];
    if (!file.IsForm || !file.IsMinimizable || !LacksIcon(a, file)) continue;
    out.OutLine(Text(file.FormName));
    ++found;
  }
  return found;
}

}  // namespace

void ProblemReport(ReportWriter& out, const Analysis& analysis) {
  const Analysis& a = analysis;
  out.BeginReport();
  out.OutHeading("PROJECT: " + FileNameOnly(a.ProjectPath), "PROBLEM REPORT");
  Section(out, a, "Basic Files Saved As Binary", 0, [&] { return BinaryFiles(out, a); });
  Section(out, a, "Files Without Option Explicit", 1,
          [&] { return FilesWithoutOptionExplicit(out, a); });
  Section(out, a, "Dead Procedures", 2, [&] { return DeadProcedures(out, a); });
  Section(out, a, "Dead Variables", 2, [&] { return DeadIdentifiers(out, a, false); });
  Section(out, a, "Dead Constants", 2, [&] { return DeadIdentifiers(out, a, true); });
  Section(out, a, "Minimizable Forms Without Specified Icon", 1,
          [&] { return MinimizableFormsWithoutIcon(out, a); });

  if (a.AnalysisPhase < 1)
    PhaseLine(out, 1);
  else if (a.HasDefaultIcon)
    out.OutHeading("EXE file icon not specified", "");
  if (!a.Project.HasTitle) out.OutHeading("EXE file title not specified", "");
  out.EndReport();
}

}  // namespace vexilo::report
