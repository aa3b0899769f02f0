// Marking live procedures from the forms' event procedures and a start-up Sub Main.
#include "engine/phase2/dead_code.h"

#include <vector>

#include "engine/analysis.h"
#include "engine/query/event_procs.h"

namespace vexilo {

void MarkAlive(Analysis& a) {
  // An explicit stack: call chains can be far deeper than the machine stack allows.
  std::vector<int32_t> pending;
  for (int32_t p = 1; p <= a.NumProcs; ++p) {
    if (a.Procs[p].IsAlive || !(query::IsEventProc(a, p) || query::IsStartUpMain(a, p))) continue;
    a.Procs[p].IsAlive = true;
    pending.push_back(p);
    while (!pending.empty()) {
      const int32_t caller = pending.back();
      pending.pop_back();
      const RelationList<kMaxCalls>& calls = a.Procs[caller].Calls;
      for (int i = 1; i <= calls.count; ++i) {
        const int32_t callee = calls.items[i];
        if (callee <= 0 || callee > a.NumProcs || a.Procs[callee].IsAlive) continue;
        a.Procs[callee].IsAlive = true;
        pending.push_back(callee);
      }
    }
  }
}

}  // namespace vexilo
