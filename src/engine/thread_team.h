// A few threads that share one piece of work in steps: each member takes its share of a step,
// and all wait for each other before the next. For work too short to pay for new threads at
// every step (a sort in parts, then merges, then moves).
#pragma once

#include <functional>

namespace vexilo {

class ThreadTeam {
 public:
  // Waits until every member has reached this point.
  virtual void Sync() = 0;

 protected:
  ~ThreadTeam() = default;
};

// Runs work(member, members, team) on up to `wanted` members at once, the caller's thread
// being member 0; fewer when no thread can be had, one at least. Returns when all are done.
void RunAsTeam(int wanted,
               const std::function<void(int member, int members, ThreadTeam& team)>& work);

}  // namespace vexilo
