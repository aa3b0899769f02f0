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
int64_t TreeLineSize(int depth, const std::string& text) {
  const int64_t d = depth;
  return d * (d + 1) / 2 + d + 2 + static_cast<int64_t>(text.size());
}

std::string TreeLine(int depth, const std::string& text) {
  const std::size_t d = static_cast<std::size_t>(depth);
  std::string line(d * (d + 1) / 2, ' ');
  line.append(d + 1, '-');
  line += ' ';
  line += text;
  return line;
}

std::string SizeText(int64_t bytes) {
  constexpr int64_t kMegabyte = 1 << 20;
  if (bytes % kMegabyte == 0) return std::to_string(bytes / kMegabyte) + " MB";
  return std::to_string(bytes) + " bytes";
}

// The lines of one report's tree, counted against its limit; once the limit is reached the
// cut line is written and nothing more.
class LimitedLines {
 public:
  LimitedLines(ReportWriter& out, const CallTreeLimit& limit) : out_(out), limit_(limit) {}

  // False when the line would pass the limit: the tree is cut there.
  bool Line(const std::string& text) {
    if (!Fits(static_cast<int64_t>(text.size()))) return false;
    out_.OutLine(text);
    return true;
  }
  // A node's line, measured before it is built (a deep line is long).
  bool Node(int depth, const std::string& text) {
    if (!Fits(TreeLineSize(depth, text))) return false;
    out_.OutLine(TreeLine(depth, text));
    return true;
  }
  bool cut() const { return cut_; }

 private:
  // Counts a line of size bytes (without its line end) when it fits; else the cut line.
  bool Fits(int64_t size) {
    if (cut_) return false;
    const int64_t bytes = size + 2;  // CR LF
    const bool tooMany = limit_.maxLines > 0 && lines_ + 1 > limit_.maxLines;
    const bool tooBig = limit_.maxBytes > 0 && bytes_ + bytes > limit_.maxBytes;
    if (tooMany || tooBig) {
      cut_ = true;
      const std::string reached =
          tooMany ? std::to_string(limit_.maxLines) + (limit_.maxLines == 1 ? " line" : " lines")
                  : SizeText(limit_.maxBytes) + " of text";
      out_.OutLine("The call tree was cut here: it reached the limit of " + reached +
                   ". To see the rest, " + limit_.howToSeeTheRest + ".");
      return false;
    }
    ++lines_;
    bytes_ += bytes;
    return true;
  }

  ReportWriter& out_;
  const CallTreeLimit& limit_;
  int64_t lines_ = 0;
  int64_t bytes_ = 0;
  bool cut_ = false;
};

// False when the limit cut the tree.
bool WriteTree(LimitedLines& out, const Analysis& a, query::TreeWalker& walker, int32_t root,
               int32_t parent) {
  return walker.Walk(root, parent, [&](const query::TreeNode& node) {
    return out.Node(node.depth, query::CallTreeNodeText(a, node));
  });
}

ReportResult Refused(std::string message, MessageIcon icon) {
  return ReportResult{false, std::move(message), icon};
}

}  // namespace

void AllProcsTreeReport(ReportWriter& out, const Analysis& analysis, const CallTreeLimit& limit) {
  out.BeginReport();
  out.OutHeading(ProjectTitle(analysis), "CALL TREE");
  query::TreeWalker walker(analysis, query::TreeRelation::Calls);
  LimitedLines lines(out, limit);
  int32_t file = 0;
  for (int32_t p = 1; query::IsProcIndex(analysis, p) && !lines.cut(); ++p) {
    if (analysis.Procs[p].FileIdx != file) {
      file = analysis.Procs[p].FileIdx;
      if (!lines.Line("") || !lines.Line(query::FileNameOf(analysis, file))) break;
    }
    WriteTree(lines, analysis, walker, p, p);
  }
  out.EndReport();
}

ReportResult FileProcsTreeReport(ReportWriter& out, const Analysis& analysis, int32_t fileIdx,
                                 const CallTreeLimit& limit) {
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
  LimitedLines lines(out, limit);
  for (const int32_t p : query::ProcsOfFile(analysis, fileIdx))
    if (!WriteTree(lines, analysis, walker, p, p)) break;
  out.EndReport();
  return {};
}

ReportResult ProcTreeReport(ReportWriter& out, const Analysis& analysis, int32_t procIdx,
                            const CallTreeLimit& limit) {
  if (!query::IsProcIndex(analysis, procIdx)) return Refused("", MessageIcon::None);
  if (analysis.AnalysisPhase < 2) return Refused(kNotEnded, MessageIcon::Information);
  out.BeginReport();
  out.OutHeading("PROCEDURE: " + std::string(TrimTrailingSpaces(analysis.Procs[procIdx].Name)),
                 "CALL TREE");
  query::TreeWalker walker(analysis, query::TreeRelation::Calls);
  LimitedLines lines(out, limit);
  WriteTree(lines, analysis, walker, procIdx, 0);
  out.EndReport();
  return {};
}

}  // namespace vexilo::report
