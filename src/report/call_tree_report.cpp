// Procedure call tree reports: one line per node, indented by depth.
#include "report/call_tree_report.h"

#include <utility>

#include "engine/analysis.h"
#include "engine/path_utils.h"
#include "engine/text_utils.h"

namespace vexilo::report {
namespace {

constexpr const char* kNotEnded = "The analysis has not ended yet... Please be patient!";

bool IsProc(const Analysis& a, int32_t p) {
  return p >= 1 && p <= a.NumProcs && p < static_cast<int32_t>(a.Procs.size());
}

bool IsFile(const Analysis& a, int32_t f) {
  return f >= 1 && f <= a.NumFiles && f < static_cast<int32_t>(a.Files.size());
}

std::string FileName(const Analysis& a, int32_t f) {
  return IsFile(a, f) ? FileNameOnly(a.Files[f].Path) : std::string();
}

// A node at depth d: d * (d + 1) / 2 blanks, d + 1 hyphens, a blank and the node text.
std::string TreeLine(int depth, const std::string& text) {
  const std::size_t d = static_cast<std::size_t>(depth);
  std::string line(d * (d + 1) / 2, ' ');
  line.append(d + 1, '-');
  line += ' ';
  line += text;
  return line;
}

void WriteTree(ReportWriter& out, ProcTreeWalker& walker, int32_t root, int32_t parent) {
  walker.Walk(root, parent, [&out](int depth, const std::string& text) {
    out.OutLine(TreeLine(depth, text));
    return true;
  });
}

ReportResult Refused(std::string message, MessageIcon icon) {
  return ReportResult{false, std::move(message), icon};
}

}  // namespace

ProcTreeWalker::ProcTreeWalker(const Analysis& analysis)
    : a_(analysis), onPath_(static_cast<std::size_t>(analysis.NumProcs) + 1, 0) {}

bool ProcTreeWalker::Walk(int32_t root, int32_t parent, const CallTreeVisitor& visit) {
  const Step first = Visit(root, 0, parent, visit);
  if (first != Step::kExpand) return first != Step::kStop;
  onPath_[root] = 1;
  path_.push_back({root, 1});
  while (!path_.empty()) {
    const int32_t caller = path_.back().proc;
    const RelationList<kMaxCalls>& calls = a_.Procs[caller].Calls;
    const int i = path_.back().nextCall++;
    if (i > calls.count || i >= static_cast<int>(calls.items.size())) {
      onPath_[caller] = 0;
      path_.pop_back();
      continue;
    }
    const int32_t callee = calls.items[i];
    const Step step = Visit(callee, static_cast<int>(path_.size()), caller, visit);
    if (step == Step::kStop) {
      for (const Frame& frame : path_) onPath_[frame.proc] = 0;
      path_.clear();
      return false;
    }
    if (step == Step::kExpand) {
      onPath_[callee] = 1;
      path_.push_back({callee, 1});
    }
  }
  return true;
}

ProcTreeWalker::Step ProcTreeWalker::Visit(int32_t proc, int depth, int32_t parent,
                                           const CallTreeVisitor& visit) {
  if (!IsProc(a_, proc) || a_.Procs[proc].IsDeclarations) return Step::kLeaf;
  if (!visit(depth, NodeText(proc, parent))) return Step::kStop;
  return onPath_[proc] ? Step::kLeaf : Step::kExpand;
}

std::string ProcTreeWalker::NodeText(int32_t proc, int32_t parent) const {
  const ProcRecord& record = a_.Procs[proc];
  std::string text(TrimTrailingSpaces(record.Name));
  if (onPath_[proc]) text += " <recursive call>";
  if (!IsProc(a_, parent) || a_.Procs[parent].FileIdx != record.FileIdx)
    text += " (" + FileName(a_, record.FileIdx) + ")";
  return text;
}

void AllProcsTreeReport(ReportWriter& out, const Analysis& analysis) {
  out.BeginReport();
  out.OutHeading("PROJECT: " + FileNameOnly(analysis.ProjectPath), "CALL TREE");
  ProcTreeWalker walker(analysis);
  int32_t file = 0;
  for (int32_t p = 1; IsProc(analysis, p); ++p) {
    if (analysis.Procs[p].FileIdx != file) {
      file = analysis.Procs[p].FileIdx;
      out.OutLine("");
      out.OutLine(FileName(analysis, file));
    }
    WriteTree(out, walker, p, p);
  }
  out.EndReport();
}

ReportResult FileProcsTreeReport(ReportWriter& out, const Analysis& analysis, int32_t fileIdx) {
  if (!IsFile(analysis, fileIdx)) return Refused("", MessageIcon::None);
  if (analysis.AnalysisPhase < 2) return Refused(kNotEnded, MessageIcon::Information);
  const FileRecord& file = analysis.Files[fileIdx];
  const std::string name = FileNameOnly(file.Path);
  if (!file.IsBasic)
    return Refused("File " + name + " is not a basic file.", MessageIcon::Exclamation);
  if (file.IsBinary)
    return Refused("File " + name + " was not saved in text format.", MessageIcon::Exclamation);

  out.BeginReport();
  out.OutHeading("FILE: " + name, "CALL TREE");
  ProcTreeWalker walker(analysis);
  for (int32_t p = file.FirstProc; IsProc(analysis, p) && analysis.Procs[p].FileIdx == fileIdx; ++p)
    WriteTree(out, walker, p, p);
  out.EndReport();
  return {};
}

ReportResult ProcTreeReport(ReportWriter& out, const Analysis& analysis, int32_t procIdx) {
  if (!IsProc(analysis, procIdx)) return Refused("", MessageIcon::None);
  if (analysis.AnalysisPhase < 2) return Refused(kNotEnded, MessageIcon::Information);
  out.BeginReport();
  out.OutHeading("PROCEDURE: " + std::string(TrimTrailingSpaces(analysis.Procs[procIdx].Name)),
                 "CALL TREE");
  ProcTreeWalker walker(analysis);
  WriteTree(out, walker, procIdx, 0);
  out.EndReport();
  return {};
}

}  // namespace vexilo::report
