// Which calls go back up: a call from one procedure to another that can, through recorded
// calls, reach the first again (the two share a cycle). The call-tree page lists direct
// callees only, so this is its recursion mark, found once for the whole table.
#pragma once

#include <cstdint>
#include <vector>

namespace vexilo {
class Analysis;
}

namespace vexilo::exports {

class CallCycles {
 public:
  explicit CallCycles(const Analysis& analysis);
  // Whether the call caller -> callee lies on a cycle (a procedure calling itself included).
  bool GoesBackUp(int32_t caller, int32_t callee) const;

 private:
  std::vector<int32_t> component_;  // by procedure; strongly connected components
  std::vector<char> selfCall_;
};

}  // namespace vexilo::exports
