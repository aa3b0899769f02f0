// Procedure call tree reports: one line per node, indented by depth.
#include "report/call_tree_report.h"

#include <utility>

#include "engine/analysis.h"
#include "engine/path_utils.h"
#include "engine/query/file_procs.h"
#include "engine/query/tables.h"
#include "engine/query/tree_walk.h"
#include "engine/text_utils.h"
#include "report/table_lookup.h"

namespace vexilo::report {
namespace {

constexpr const char* kNotEnded = "The analysis has not ended yet... Please be patient!";

// A node at depth d: d * (d + 1) / 2 blanks, d + 1 hyphens, a blank and the node text.
std::string TreeLine(int depth, const std::string& text) {
  const std::size_t d = static_cast<std::size_t>(depth);
  std::string line(d * (d + 1) / 2, ' ');
  line.append(d + 1, '-');
  line += ' ';
  line += text;
  return line;
}

void WriteTree(ReportWriter& out, const Analysis& a, query::TreeWalker& walker, int32_t root,
               int32_t parent) {
  walker.Walk(root, parent, [&](const query::TreeNode& node) {
    out.OutLine(TreeLine(node.depth, query::CallTreeNodeText(a, node)));
    return true;
  });
}

ReportResult Refused(std::string message, MessageIcon icon) {
  return ReportResult{false, std::move(message), icon};
}

}  // namespace

void AllProcsTreeReport(ReportWriter& out, const Analysis& analysis) {
  out.BeginReport();
  out.OutHeading(ProjectTitle(analysis), "CALL TREE");
  query::TreeWalker walker(analysis, query::TreeRelation::Calls);
  int32_t file = 0;
  for (int32_t p = 1; query::IsProcIndex(analysis, p); ++p) {
    if (analysis.Procs[p].FileIdx != file) {
      file = analysis.Procs[p].FileIdx;
      out.OutLine("");
      out.OutLine(query::FileNameOf(analysis, file));
    }
    WriteTree(out, analysis, walker, p, p);
  }
  out.EndReport();
}

ReportResult FileProcsTreeReport(ReportWriter& out, const Analysis& analysis, int32_t fileIdx) {
  if (!query::IsFileIndex(analysis, fileIdx)) return Refused("", MessageIcon::None);
  if (analysis.AnalysisPhase < 2) return Refused(kNotEnded, MessageIcon::Information);
  const FileRecord& file = analysis.Files[fileIdx];
  const std::string name = FileNameOnly(file.Path);
  if (!file.IsBasic)
    return Refused("File " + name + " is not a basic file.", MessageIcon::Exclamation);
  if (file.IsBinary)
    return Refused("File " + name + " was not saved in text format.", MessageIcon::Exclamation);

  out.BeginReport();
  out.OutHeading("FILE: " + name, "CALL TREE");
  query::TreeWalker walker(analysis, query::TreeRelation::Calls);
  for (const int32_t p : query::ProcsOfFile(analysis, fileIdx))
    WriteTree(out, analysis, walker, p, p);
  out.EndReport();
  return {};
}

ReportResult ProcTreeReport(ReportWriter& out, const Analysis& analysis, int32_t procIdx) {
  if (!query::IsProcIndex(analysis, procIdx)) return Refused("", MessageIcon::None);
  if (analysis.AnalysisPhase < 2) return Refused(kNotEnded, MessageIcon::Information);
  out.BeginReport();
  out.OutHeading("PROCEDURE: " + std::string(TrimTrailingSpaces(analysis.Procs[procIdx].Name)),
                 "CALL TREE");
  query::TreeWalker walker(analysis, query::TreeRelation::Calls);
  WriteTree(out, analysis, walker, procIdx, 0);
  out.EndReport();
  return {};
}

}  // namespace vexilo::report
