// Marking live procedures from the forms' event procedures and a start-up Sub Main.
#include "engine/phase2/dead_code.h"

#include <vector>

#include "engine/analysis.h"
#include "engine/query/event_procs.h"

namespace vexilo {

void MarkAlive(Analysis& a) {
  // The walk marks a flag per procedure in a table of its own, small enough to stay in the
  // cache, and the records take the flags in one pass at the end. A procedure alive already
  // counts as reached.
  std::vector<char> alive(static_cast<std::size_t>(a.NumProcs) + 1, 0);
  for (int32_t p = 1; p <= a.NumProcs; ++p) alive[p] = a.Procs[p].IsAlive;
  // An explicit stack: call chains can be far deeper than the machine stack allows.
  std::vector<int32_t> pending;
  for (int32_t p = 1; p <= a.NumProcs; ++p) {
    if (alive[p] || !(query::IsEventProc(a, p) || query::IsStartUpMain(a, p))) continue;
    alive[p] = 1;
    pending.push_back(p);
    while (!pending.empty()) {
      const int32_t caller = pending.back();
      pending.pop_back();
      const RelationList<kMaxCalls>& calls = a.Procs[caller].Calls;
      for (int i = 1; i <= calls.count; ++i) {
        const int32_t callee = calls.items[i];
        if (callee <= 0 || callee > a.NumProcs || alive[callee]) continue;
        alive[callee] = 1;
        pending.push_back(callee);
      }
    }
  }
  for (int32_t p = 1; p <= a.NumProcs; ++p)
    if (alive[p]) a.Procs[p].IsAlive = true;
}

}  // namespace vexilo
