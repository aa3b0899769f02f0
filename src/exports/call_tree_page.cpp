// Building the call-tree page.
#include "exports/call_tree_page.h"

#include <vector>

#include "engine/analysis.h"
#include "engine/query/file_procs.h"
#include "engine/query/tables.h"
#include "engine/query/tree_walk.h"
#include "engine/text_utils.h"
#include "exports/call_cycles.h"
#include "exports/site_files.h"
#include "exports/site_names.h"

namespace vexilo::exports {
namespace {

// Writes one HTML page with a heading for each listed Basic file and, below it, its procedures
// with their callees. The flags from EntriesOf and the CallCycles are complete before the first
// procedure is written, because a callee may stand in a later file. EntryAnchor makes both the ids
// and the links to them, so the two agree.
std::string EntryAnchor(int32_t procIdx) {
  return "t" + std::to_string(procIdx);
}

// The procedures with an entry: those of the Basic files, declarations records left out.
std::vector<char> EntriesOf(const Analysis& a) {
  // One slot more than NumProcs, so that a procedure number is the index itself.
  std::vector<char> entry(static_cast<std::size_t>(a.NumProcs) + 1, 0);
  for (int32_t f = 1; query::IsFileIndex(a, f); ++f) {
    if (!a.Files[f].IsBasic) continue;
    for (const int32_t p : query::ProcsOfFile(a, f))
      if (!a.Procs[p].IsDeclarations) entry[static_cast<std::size_t>(p)] = 1;
  }
  return entry;
}

}  // namespace

std::string BuildCallTreePage(SiteLinks& links) {
  const Analysis& a = links.analysis();
  const std::vector<char> entries = EntriesOf(a);
  const CallCycles cycles(a);
  std::string out = PageStart("Call trees");
  out += "<nav><a href=\"";
  out += kIndexPage;
  out += "\">Project</a></nav>\n<h1>Call trees</h1>\n";
  for (int32_t f = 1; query::IsFileIndex(a, f); ++f) {
    if (!a.Files[f].IsBasic || query::ProcsOfFile(a, f).size() <= 1) continue;
    out += "<h2>";
    links.AppendFileLink(out, f);
    out += "</h2>\n<dl class=\"tree\">\n";
    for (const int32_t p : query::ProcsOfFile(a, f)) {
      if (a.Procs[p].IsDeclarations) continue;
      out += "<dt id=\"" + EntryAnchor(p) + "\"";
      // IsAlive is consulted only from phase 2 on; before that no entry is marked dead.
      if (a.AnalysisPhase >= 2 && !a.Procs[p].IsAlive) out += " class=\"dead\"";
      out += ">";
      links.AppendProcLink(out, p);
      out += "</dt>\n<dd>";
      const std::vector<int32_t> callees = query::TreeChildren(a, query::TreeRelation::Calls, p);
      if (callees.empty()) out += "no calls";
      for (std::size_t k = 0; k < callees.size(); ++k) {
        const int32_t c = callees[k];
        if (k > 0) out += ", ";
        // The bounds test must precede the look-up. A callee without an entry flag, such as a
        // declarations record, links to its ProcHref instead of an anchor here.
        const bool entry = c < static_cast<int32_t>(entries.size()) && entries[c];
        links.AppendLink(out, entry ? "#" + EntryAnchor(c) : links.ProcHref(c),
                         links.text().Html(TrimTrailingSpaces(a.Procs[c].Name)));
        // The mark belongs to the call, not the callee: if 1 calls 2 and 2 calls only itself, 2 is
        // marked under 2 but not under 1.
        if (cycles.GoesBackUp(p, c)) out += " &lt;recursive call&gt;";
      }
      out += "</dd>\n";
    }
    out += "</dl>\n";
  }
  out += PageEnd();
  return out;
}

}  // namespace vexilo::exports
