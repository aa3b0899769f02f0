// The strongly connected components of the call table, by Tarjan's algorithm on an explicit
// stack: a call chain tens of thousands deep must not exhaust the machine stack.
#include "exports/call_cycles.h"

#include <algorithm>

#include "engine/analysis.h"
#include "engine/query/tables.h"

namespace vexilo::exports {

// The constructor walks the recorded calls depth-first once and gives procedures that can reach
// each other the same number in component_; GoesBackUp then only compares numbers. Self-calls are
// kept apart in selfCall_, since a procedure shares its component with itself whether or not it
// calls itself. The Analysis is not kept, so later changes to its calls do not show here.
CallCycles::CallCycles(const Analysis& a) {
  const std::size_t n = static_cast<std::size_t>(std::max(a.NumProcs, 0)) + 1;
  component_.assign(n, -1);
  selfCall_.assign(n, 0);
  std::vector<int32_t> order(n, -1), low(n, 0);
  std::vector<char> onStack(n, 0);
  std::vector<int32_t> stack;
  struct Frame {
    int32_t proc;
    int next;
  };
  std::vector<Frame> frames;
  int32_t counter = 0, components = 0;
  const auto callee = [&](int32_t p, int k) -> int32_t {
    const int32_t c = a.Procs[p].Calls.Item(k);
    return query::IsProcIndex(a, c) ? c : 0;
  };
  for (int32_t root = 1; root < static_cast<int32_t>(n); ++root) {
    if (order[root] >= 0 || !query::IsProcIndex(a, root)) continue;
    frames.push_back({root, 1});
    order[root] = low[root] = counter++;
    stack.push_back(root);
    onStack[root] = 1;
    while (!frames.empty()) {
      Frame& frame = frames.back();
      const int32_t p = frame.proc;
      if (frame.next <= a.Procs[p].Calls.Count()) {
        // next advances before the push below, which may move frames and leave the frame reference
        // dangling.
        const int32_t c = callee(p, frame.next++);
        if (c == 0) continue;
        if (c == p) selfCall_[p] = 1;
        if (order[c] < 0) {
          order[c] = low[c] = counter++;
          stack.push_back(c);
          onStack[c] = 1;
          frames.push_back({c, 1});
        } else if (onStack[c]) {
          // Only callees still on the stack count: one already popped belongs to a finished
          // component that cannot reach p.
          low[p] = std::min(low[p], order[c]);
        }
        continue;
      }
      // Nothing below p was reached from it, so p and all above it on the stack form one
      // component.
      if (low[p] == order[p]) {
        int32_t member;
        do {
          member = stack.back();
          stack.pop_back();
          onStack[member] = 0;
          component_[member] = components;
        } while (member != p);
        ++components;
      }
      frames.pop_back();
      // Hands the callee's low up to its caller. For 1 -> 2 -> 3 -> 1, procedure 3 gets low 0 from
      // 1, passes it to 2, and all three are popped together at 1.
      if (!frames.empty()) low[frames.back().proc] = std::min(low[frames.back().proc], low[p]);
    }
  }
}

bool CallCycles::GoesBackUp(int32_t caller, int32_t callee) const {
  const auto size = static_cast<int32_t>(component_.size());
  if (caller < 1 || callee < 1 || caller >= size || callee >= size) return false;
  if (caller == callee) return selfCall_[caller] != 0;
  return component_[caller] == component_[callee];
}

}  // namespace vexilo::exports
