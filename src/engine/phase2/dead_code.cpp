// Marking live procedures from the forms' event procedures and a start-up Sub Main.
#include "engine/phase2/dead_code.h"

#include <algorithm>
#include <system_error>
#include <thread>
#include <vector>

#include "engine/analysis.h"
#include "engine/ordered_jobs.h"
#include "engine/query/event_procs.h"

namespace vexilo {

namespace {

// Procedures from which a walk takes this many at least are looked at on several threads.
constexpr int32_t kProcsPerThread = 8192;

// Which procedures are entry points, and which are alive already (a procedure alive already
// counts as reached): flags by procedure index, found on up to `threads` threads, since
// they only read the tables.
void FindEntryPoints(const Analysis& a, int threads, std::vector<char>& entry,
                     std::vector<char>& alive) {
  const auto look = [&a, &entry, &alive](int32_t from, int32_t to) {
    for (int32_t p = from; p < to; ++p) {
      alive[p] = a.Procs[p].IsAlive;
      entry[p] = query::IsEventProc(a, p) || query::IsStartUpMain(a, p);
    }
  };
  const int32_t count = a.NumProcs;
  const int parts =
      static_cast<int>(std::clamp<int64_t>(count / kProcsPerThread, 1, std::max(threads, 1)));
  std::vector<std::thread> others;
  for (int k = 1; k < parts; ++k) {
    const auto from = static_cast<int32_t>(1 + static_cast<int64_t>(count) * k / parts);
    const auto to = static_cast<int32_t>(1 + static_cast<int64_t>(count) * (k + 1) / parts);
    try {
      others.emplace_back(look, from, to);
    } catch (const std::system_error&) {
      look(from, to);  // no thread to be had: looked at here
    }
  }
  look(1, static_cast<int32_t>(1 + static_cast<int64_t>(count) / parts));
  for (std::thread& other : others) other.join();
}

}  // namespace

void MarkAlive(Analysis& a) {
  // The walk marks a flag per procedure in a table of its own, small enough to stay in the
  // cache, and the records take the flags in one pass at the end.
  std::vector<char> alive(static_cast<std::size_t>(a.NumProcs) + 1, 0);
  std::vector<char> entry(static_cast<std::size_t>(a.NumProcs) + 1, 0);
  FindEntryPoints(a, RunThreads(a.Jobs), entry, alive);
  // An explicit stack: call chains can be far deeper than the machine stack allows.
  std::vector<int32_t> pending;
  for (int32_t p = 1; p <= a.NumProcs; ++p) {
    if (alive[p] || !entry[p]) continue;
    alive[p] = 1;
    pending.push_back(p);
    while (!pending.empty()) {
      const int32_t caller = pending.back();
      pending.pop_back();
      const SparseRelationList<kMaxCalls>& calls = a.Procs[caller].Calls;
      for (int i = 1; i <= calls.Count(); ++i) {
        const int32_t callee = calls.Item(i);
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
