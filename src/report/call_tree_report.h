// Procedure call tree reports: who calls whom, expanded from each root by the query layer's
// tree walk (engine/query/tree_walk.h), one line per node, indented by depth.
#pragma once

#include <cstdint>
#include <string>

#include "report/report_result.h"
#include "report/report_writer.h"

namespace vexilo {
class Analysis;
}

namespace vexilo::report {

// A tree grows exponentially with the paths through it and its indent with the square of the
// depth, so a small project can give a report of many gigabytes: each report stops at a limit
// and says so in a last line.
struct CallTreeLimit {
  int64_t maxLines = 100000;      // lines of the tree; 0 for none
  int64_t maxBytes = 50LL << 20;  // bytes of the tree's text, line ends counted; 0 for none
  // The end of the last line of a cut tree: how to see the rest.
  std::string howToSeeTheRest = "report the call tree of a single file or a single procedure";
};

// Every procedure in table order as a root, under a line naming each file.
void AllProcsTreeReport(ReportWriter& out, const Analysis& analysis,
                        const CallTreeLimit& limit = {});
// The procedures of one file as roots (fileIdx: the selected file, 0 for none).
ReportResult FileProcsTreeReport(ReportWriter& out, const Analysis& analysis, int32_t fileIdx,
                                 const CallTreeLimit& limit = {});
// The tree of one procedure (procIdx: the selected procedure, 0 for none).
ReportResult ProcTreeReport(ReportWriter& out, const Analysis& analysis, int32_t procIdx,
                            const CallTreeLimit& limit = {});

}  // namespace vexilo::report
