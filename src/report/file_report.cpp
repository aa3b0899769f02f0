// File sections: heading, head comments, declarations, file uses and controls.
#include "report/file_report.h"

#include <algorithm>
#include <vector>

#include "engine/analysis.h"
#include "engine/query/file_kind.h"
#include "engine/query/file_procs.h"
#include "engine/text_utils.h"
#include "report/declaration_text.h"
#include "report/ident_order.h"
#include "report/procedure_report.h"
#include "report/table_lookup.h"

namespace vexilo::report {
namespace {

// Limits the indent of a control line to 2000 blanks, whatever level the record holds.
constexpr int32_t kDeepestLevel = 1000;

// An empty list writes nothing, not even its title. Items are counted from 1, and the loop stops
// at Capacity so that a larger count reads no item beyond it.
template <int Capacity>
void FileUses(ReportWriter& out, const Analysis& a, const char* title,
              const RelationList<Capacity>& files) {
  if (files.count <= 0) return;
  out.OutBoldLine(title);
  for (int i = 1; i <= std::min(files.count, Capacity); ++i)
    out.OutLine("- " + ToLowerAscii(query::FileNameOf(a, files.items[i])));
  out.OutLine("");
}

// The control at FirstCtrl is the form itself: it supplies the title, and the list starts with the
// one after it. The index check in the loop ends the list early when LastCtrl points past the
// table.
void ControlsListing(ReportWriter& out, const Analysis& a, const FileRecord& file) {
  if (!query::IsControlIndex(a, file.FirstCtrl)) return;
  const ControlRecord& form = a.Controls[file.FirstCtrl];
  out.OutBoldLine("CONTROLS on " + form.ClassName + " " + form.Name);
  for (int32_t c = file.FirstCtrl + 1; c <= file.LastCtrl && query::IsControlIndex(a, c); ++c) {
    const ControlRecord& control = a.Controls[c];
    // A damaged analysis file may hold any level; no form nests that deep.
    const int32_t level = std::min(control.Level, kDeepestLevel);
    // Levels up to 1 start at the margin, level 2 gets 4 blanks, level 3 gets 6. The test comes
    // before the multiplication so that a negative level cannot become a huge length in the
    // unsigned cast.
    std::string line(level > 1 ? static_cast<std::size_t>(level) * 2 : 0, ' ');
    line += "- " + control.ClassName + " " + control.Name;
    out.OutLine(line);
  }
  out.OutLine("");
}

}  // namespace

void FileIdentListing(ReportWriter& out, const Analysis& analysis, int32_t fileIdx) {
  if (!query::IsFileIndex(analysis, fileIdx)) return;
  const FileRecord& file = analysis.Files[fileIdx];
  std::vector<int32_t> order;
  // The sum is taken in 64 bits, since two large 32-bit values could overflow. The end is
  // exclusive: first 5 and count 3 list 5, 6 and 7. A first index below 1 starts at 1 but keeps
  // its computed end, so 0 and 3 list only 1 and 2.
  const int64_t end = static_cast<int64_t>(file.FirstIdent) + file.IdentCount;
  for (int32_t i = std::max(file.FirstIdent, 1); i < end && query::IsIdentIndex(analysis, i); ++i)
    order.push_back(i);
  SortIdentsByName(analysis, order);
  // One sort serves both passes, each of which picks its kind from the same ordered list.
  for (const bool constants : {false, true})
    for (const int32_t i : order)
      if (analysis.Idents[i].IsConst == constants) out.OutLine(DeclarationLine(analysis.Idents[i]));
}

void FileReport(ReportWriter& out, const Analysis& analysis, int32_t fileIdx) {
  if (!query::IsFileIndex(analysis, fileIdx)) return;
  const FileRecord& file = analysis.Files[fileIdx];
  std::string title = "FILE: " + FileNameOnly(file.Path);
  if (file.IsBinary) title += " (BINARY)";
  out.OutHeading(title, file.IsForm ? "FORM: " + file.FormName : std::string());
  // Other files have no more than the heading.
  if (!file.IsBasic && !file.IsLibrary) return;
  // The declarations section's listing is the comment block at the head of the file.
  if (query::IsProcIndex(analysis, file.FirstProc)) {
    const ProcRecord& decl = analysis.Procs[file.FirstProc];
    ProcSource(out, analysis, file.FirstProc, decl.CommentPos, decl.CommentLines);
  }
  // Each part depends on how far the analysis has come: identifiers need phase 1 or later, the
  // file relations wait until no analysis is running, and controls need a phase other than 0. The
  // blank line between them is written in any case.
  if (analysis.AnalysisPhase >= 1) FileIdentListing(out, analysis, fileIdx);
  out.OutLine("");
  if (!analysis.AnalysisRunning) {
    FileUses(out, analysis, "CALLED BY:", file.NeededBy);
    FileUses(out, analysis, "CALLS:", file.Needs);
  }
  if (analysis.AnalysisPhase != 0) ControlsListing(out, analysis, file);
}

void SingleFileReport(ReportWriter& out, const Analysis& analysis, int32_t fileIdx) {
  // FileReport checks the index too, but only after BeginReport, so without this check a bad index
  // would still produce an empty report.
  if (!query::IsFileIndex(analysis, fileIdx)) return;
  out.BeginReport();
  FileReport(out, analysis, fileIdx);
  out.EndReport();
}

ReportResult FileDetailsReport(ReportWriter& out, const Analysis& analysis, int32_t fileIdx) {
  const query::FileKind kind = query::KindOfFile(analysis, fileIdx);
  // Only this kind writes to the report; for the others nothing has been begun when the refusal is
  // returned.
  if (kind == query::FileKind::Shown) {
    SingleFileReport(out, analysis, fileIdx);
    return ReportResult{};
  }
  const Message refusal = query::FileRefusal(kind);
  return ReportResult{false, refusal.text, refusal.icon};
}

}  // namespace vexilo::report
