// The procedure details window's texts, from the tables.
#include "engine/query/proc_details.h"

#include <algorithm>

#include "engine/analysis.h"
#include "engine/query/callers.h"
#include "engine/query/event_procs.h"
#include "engine/query/tables.h"

namespace vexilo::query {
namespace {

// Composes the texts of the details window from two records. DescribeProc takes the caption, names
// and code line count from shown, the caller's copy, and the figures and call lists from the live
// table record. FillFigures and FillLists put placeholder notes in place of results until
// AnalysisPhase reaches 2. CallLine formats the entries of both lists, so callers and callees look
// alike.
constexpr const char* kWait = "Wait...";
constexpr const char* kNotApplicable = "N/A";
constexpr const char* kNotAnalyzed = "Not analyzed yet";
constexpr const char* kDllNotAnalyzed = "DLL procedures cannot be analyzed";

std::vector<ProcLine> CalleeLines(const Analysis& a, const ProcRecord& live, int32_t shownFile) {
  std::vector<ProcLine> lines;
  // The count is capped at kMaxCalls and items are numbered from 1. Callees whose index names no
  // procedure are left out, so the list can be shorter than the count.
  const int count = std::min(live.Calls.Count(), kMaxCalls);
  for (int i = 1; i <= count; ++i)
    if (IsProcIndex(a, live.Calls.Item(i)))
      lines.push_back(CallLine(a, live.Calls.Item(i), shownFile));
  return lines;
}

// A caller appears once for each of its calls to the procedure; a Calls list holds each
// callee once, so that is once per caller.
std::vector<ProcLine> CallerLines(const Analysis& a, int32_t procIdx, int32_t shownFile) {
  std::vector<ProcLine> lines;
  for (int32_t caller : Callers(a, procIdx)) lines.push_back(CallLine(a, caller, shownFile));
  return lines;
}

void FillFigures(const Analysis& a, const ProcRecord& live, ProcDetails& d) {
  if (a.AnalysisPhase < 2) {
    d.dead = d.complexity = kWait;
  } else if (live.IsDeclarations) {
    d.dead = "N/A (declarations)";
    d.complexity = "0";
  } else {
    d.dead = live.IsAlive ? "No" : "Yes";
    // Complexity is one more than the number of decisions: 0 decisions give "1" and 3 give "4".
    d.complexity = live.IsDLL ? kNotApplicable : std::to_string(live.Decisions + 1);
  }
}

void FillLists(const Analysis& a, int32_t procIdx, const ProcRecord& live, int32_t shownFile,
               ProcDetails& d) {
  // Both enabled flags keep their false default here, so the notes appear in disabled lists.
  if (a.AnalysisPhase < 2) {
    d.calls = {ProcLine{kNotAnalyzed, 0}};
    d.calledBy = {ProcLine{kNotAnalyzed, 0}};
    return;
  }
  // Callers are listed for a DLL procedure too, because those calls come from other procedures'
  // lists; only its own callees are replaced by a note.
  d.calledByEnabled = true;
  d.calledBy = CallerLines(a, procIdx, shownFile);
  if (live.IsDLL) {
    d.calls = {ProcLine{kDllNotAnalyzed, 0}};
    return;
  }
  d.callsEnabled = true;
  d.calls = CalleeLines(a, live, shownFile);
}

}  // namespace

std::string CallKindText(const Analysis& a, int32_t procIdx) {
  const ProcRecord* proc = ProcAt(a, procIdx);
  if (proc == nullptr || proc->IsDeclarations) return {};
  const FileRecord* file = FileAt(a, proc->FileIdx);
  // Procedures of forms and libraries do not get "Private ", even when IsPublic is false.
  const bool inModule = file != nullptr && !file->IsForm && !file->IsLibrary;
  std::string kind = inModule && !proc->IsPublic ? "Private " : "";
  return kind + (proc->IsFunction ? "Function" : "Sub");
}

ProcLine CallLine(const Analysis& a, int32_t procIdx, int32_t shownFile) {
  const ProcRecord* proc = ProcAt(a, procIdx);
  if (proc == nullptr) return {};
  // The second TAB is written even when no file name follows, so each line has the same three
  // fields.
  std::string text = proc->Name + '\t' + CallKindText(a, procIdx) + '\t';
  if (proc->FileIdx != shownFile) text += FileNameOf(a, proc->FileIdx);
  return {std::move(text), procIdx};
}

std::string ProcCaption(const Analysis& a, int32_t procIdx, const ProcRecord& shown) {
  if (shown.IsDeclarations) return shown.Name;
  // Tested before the DLL and function cases, so an event procedure is captioned "Event: "
  // whatever those flags say.
  if (IsEventProc(a, procIdx)) return "Event: " + shown.Name;
  const std::string prefix = shown.IsDLL ? "DLL " : "";
  return prefix + (shown.IsFunction ? "Function: " : "Sub: ") + shown.Name;
}

ProcDetails DescribeProc(const Analysis& a, int32_t procIdx, const ProcRecord& shown) {
  // Binds to the table record without copying it, or to shown when the index is no longer valid.
  const ProcRecord& live = IsProcIndex(a, procIdx) ? a.Procs[procIdx] : shown;
  ProcDetails d;
  d.caption = ProcCaption(a, procIdx, shown);
  d.name = shown.Name;
  d.fileName = FileNameOf(a, shown.FileIdx);
  FillFigures(a, live, d);
  FillLists(a, procIdx, live, shown.FileIdx, d);
  d.codeLines = live.IsDLL ? kNotApplicable : std::to_string(shown.CodeLines);
  // Reuses d.fileName, so it has to follow the line that sets it.
  d.historyLine = {shown.Name + '\t' + d.fileName, procIdx};
  d.hypertextAllowed = !shown.IsDLL;
  return d;
}

}  // namespace vexilo::query
