// The callers index: every Calls list read once, inverted.
#include "engine/query/callers.h"

#include <algorithm>

#include "engine/analysis.h"
#include "engine/query/caches.h"
#include "engine/query/tables.h"

namespace vexilo::query {
namespace {

// Turns the Calls lists inside out: one pass over the procedures fills a list of callers per
// callee, kept in the analysis' caches. Callers starts that pass on the first question; later
// questions only pick a list.
void BuildCallers(const Analysis& a, Caches& caches) {
  caches.callersBuilt = true;
  caches.callers.assign(static_cast<std::size_t>(a.NumProcs) + 1, {});
  for (int32_t caller = 1; IsProcIndex(a, caller); ++caller) {
    const ProcRecord& proc = a.Procs[caller];
    const int count = std::min(proc.Calls.Count(), kMaxCalls);
    for (int i = 1; i <= count; ++i) {
      const int32_t callee = proc.Calls.Item(i);
      if (!IsProcIndex(a, callee)) continue;
      std::vector<int32_t>& list = caches.callers[callee];
      // Callers come in rising order, so a repeat can only equal the last entry: procedure 3
      // calling 7 twice adds one 3.
      if (list.empty() || list.back() != caller) list.push_back(caller);
    }
  }
}

}  // namespace

const std::vector<int32_t>& Callers(const Analysis& a, int32_t procIdx) {
  static const std::vector<int32_t> kNone;
  Caches& caches = CachesOf(a);
  if (!caches.callersBuilt) BuildCallers(a, caches);
  if (procIdx < 1 || procIdx >= static_cast<int32_t>(caches.callers.size())) return kNone;
  return caches.callers[procIdx];
}

}  // namespace vexilo::query
