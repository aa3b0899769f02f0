// Procedure sections: listing, callers and callees.
#include "report/procedure_report.h"

#include <algorithm>

#include "engine/analysis.h"
#include "engine/query/callers.h"
#include "engine/text_utils.h"
#include "report/table_lookup.h"

namespace vexilo::report {
namespace {

// The source font of the RTF font table.
constexpr int kSourceFont = 2;

// Caller and callee names keep the stored width of a name, so the file column lines up.
std::string PaddedName(std::string_view name) {
  std::string text(name);
  // Only shorter names are padded; a longer one is kept whole and not cut.
  if (text.size() < kNameLength) text.resize(kNameLength, ' ');
  return text;
}

bool IsCodeLine(std::string_view line) {
  const std::string_view text = TrimLeft(line);
  // The blank test comes first, so front() is never called on empty text.
  return !TrimRight(text).empty() && text.front() != '\'';
}

int CallCount(const ProcRecord& proc) {
  // The cap bounds the loop in Report, which reads no item beyond kMaxCalls even when the count is
  // higher.
  return std::min(proc.Calls.Count(), kMaxCalls);
}

}  // namespace

ProcSections::ProcSections(const Analysis& analysis, ReportFlags flags)
    : a_(analysis), flags_(flags) {}

bool ProcSections::OpenSource(const std::string& path) {
  // A failed open is remembered like a successful one, so further procedures of the same missing
  // file do not try it again. An empty path equals the initial sourcePath_, hence the second test,
  // which makes it go through Open each time.
  if (path != sourcePath_ || sourcePath_.empty()) {
    sourcePath_ = path;
    std::string error;
    sourceRead_ = source_.Open(a_.files(), path, &error);
  }
  return sourceRead_;
}

void ProcSections::Source(ReportWriter& out, int32_t procIdx, int64_t position, int32_t lineCount) {
  if (!query::IsProcIndex(a_, procIdx)) return;
  const ProcRecord& proc = a_.Procs[procIdx];
  // Set only after the index check, so that every path from here on reaches the SetFont(-1) at the
  // end; the break below leaves just the loop.
  out.SetFont(kSourceFont);
  if (proc.IsDLL) {
    for (int32_t d = 1; d <= a_.NumDeclares && d < static_cast<int32_t>(a_.Declares.size()); ++d) {
      const ProcRecord& declared = a_.Declares[d].Proc;
      // The name alone is not enough: the library must agree as well. The first declaration that
      // fits is the one shown.
      if (declared.FileIdx == proc.FileIdx && EqualsIgnoreCase(declared.Name, proc.Name)) {
        out.OutLine(a_.Declares[d].DeclText);
        break;
      }
    }
  } else if (query::IsFileIndex(a_, proc.FileIdx) && OpenSource(a_.Files[proc.FileIdx].Path)) {
    // The reader stands wherever the previous listing stopped, so each listing has to seek, even
    // in a file that is already open.
    source_.Seek(position);  // position 0: the declarations section starts the file
    for (int32_t n = 0; n < lineCount && !source_.AtEnd(); ++n) {
      const std::string_view line = source_.ReadLine();
      if (IsCodeLine(line)) {
        out.OutBoldLine(line);
      } else {
        out.OutLine(line);
      }
    }
  }
  out.SetFont(-1);
}

void ProcSections::RelatedProc(ReportWriter& out, int32_t procIdx, int32_t other) const {
  if (!query::IsProcIndex(a_, other)) return;
  const ProcRecord& related = a_.Procs[other];
  const std::string text = "- " + PaddedName(related.Name);
  // A procedure in the same file is listed without a file column, so a name beside a file always
  // means another file. procIdx is not checked here; Report has done that.
  if (related.FileIdx == a_.Procs[procIdx].FileIdx) {
    out.OutLine(text);
  } else {
    out.OutLine2(text, query::FileNameOf(a_, related.FileIdx));
  }
}

void ProcSections::Report(ReportWriter& out, int32_t procIdx) {
  if (!query::IsProcIndex(a_, procIdx)) return;
  const ProcRecord& proc = a_.Procs[procIdx];
  // Decides the blank line at the end. With neither listing nor relations only the header line is
  // written, so such procedures follow one another without gaps.
  bool printed = false;
  if (flags_.ReportComments) {
    Source(out, procIdx, proc.CommentPos, proc.CommentLines);
    printed = true;
  } else {
    out.OutBoldLine((proc.IsFunction ? "Function " : "Sub ") + proc.Name);
  }
  // While an analysis runs the relations are incomplete.
  if (!proc.IsDeclarations && !a_.AnalysisRunning) {
    if (flags_.ReportCallers) {
      const std::vector<int32_t>& callers = query::Callers(a_, procIdx);
      if (!callers.empty()) {
        out.OutBoldLine("CALLED BY:");
        for (const int32_t caller : callers) RelatedProc(out, procIdx, caller);
        printed = true;
      }
    }
    if (flags_.ReportCalls && CallCount(proc) > 0) {
      out.OutBoldLine("CALLS:");
      // Calls is read from item 1 up to and including the capped count.
      for (int i = 1; i <= CallCount(proc); ++i) RelatedProc(out, procIdx, proc.Calls.Item(i));
      printed = true;
    }
  }
  if (printed) out.OutLine("");
}

void ProcSource(ReportWriter& out, const Analysis& analysis, int32_t procIdx, int64_t position,
                int32_t lineCount) {
  // The temporary object opens the source anew on each call; a caller with many procedures keeps
  // one ProcSections instead, as ProcedureListReport does.
  ProcSections(analysis).Source(out, procIdx, position, lineCount);
}

void ProcReport(ReportWriter& out, const Analysis& analysis, int32_t procIdx,
                const ReportFlags& flags) {
  ProcSections(analysis, flags).Report(out, procIdx);
}

void SingleProcReport(ReportWriter& out, const Analysis& analysis, int32_t procIdx) {
  // Checked before BeginReport, so a bad index does not produce an empty report.
  if (!query::IsProcIndex(analysis, procIdx)) return;
  out.BeginReport();
  ProcReport(out, analysis, procIdx);
  out.EndReport();
}

ReportResult ProcedureDetailsReport(ReportWriter& out, const Analysis& analysis, int32_t procIdx) {
  if (analysis.AnalysisPhase < 1)
    return ReportResult{false, kPhaseOneNotEnded, MessageIcon::Information};
  if (!query::IsProcIndex(analysis, procIdx)) return ReportResult{false, "", MessageIcon::None};
  SingleProcReport(out, analysis, procIdx);
  return ReportResult{};
}

}  // namespace vexilo::report
