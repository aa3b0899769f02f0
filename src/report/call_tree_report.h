// Procedure call trees: who calls whom, expanded from each root, with procedures already on
// the current path marked as recursive and not expanded. The walk serves the reports and the
// call-tree windows alike.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "report/report_result.h"
#include "report/report_writer.h"

namespace vexilo {
class Analysis;
}

namespace vexilo::report {

// Receives one node of a call tree: its depth below the root and its text. Returning false
// stops the walk (a window whose outline is full).
using CallTreeVisitor = std::function<bool(int depth, const std::string& text)>;

// Walks procedure call trees depth first in call order, without using the machine stack, so
// deep call chains are safe. The marks of the current path live here, not in the tables.
class ProcTreeWalker {
 public:
  explicit ProcTreeWalker(const Analysis& analysis);

  // The tree of root at depth 0. parent is the node above the root: the root itself in the
  // whole-file and all-procedure trees, 0 (none) in a single-procedure tree, so that root
  // shows its file. A declarations section gives no node. False when the visitor stopped.
  bool Walk(int32_t root, int32_t parent, const CallTreeVisitor& visit);

 private:
  struct Frame {
    int32_t proc;
    int nextCall;  // the entry of Calls walked next
  };
  enum class Step { kStop, kLeaf, kExpand };

  Step Visit(int32_t proc, int depth, int32_t parent, const CallTreeVisitor& visit);
  std::string NodeText(int32_t proc, int32_t parent) const;

  const Analysis& a_;
  std::vector<char> onPath_;
  std::vector<Frame> path_;
};

// Every procedure in table order as a root, under a line naming each file.
void AllProcsTreeReport(ReportWriter& out, const Analysis& analysis);
// The procedures of one file as roots (fileIdx: the selected file, 0 for none).
ReportResult FileProcsTreeReport(ReportWriter& out, const Analysis& analysis, int32_t fileIdx);
// The tree of one procedure (procIdx: the selected procedure, 0 for none).
ReportResult ProcTreeReport(ReportWriter& out, const Analysis& analysis, int32_t procIdx);

}  // namespace vexilo::report
