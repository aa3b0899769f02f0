// Worker threads kept on, for a moment, after their first piece of work, for a second piece
// that follows at once: a new thread on an idle processor of a virtual machine can take close
// to a millisecond to start running, which the second piece would otherwise pay again. After
// the second piece they stay a moment longer, yielding to any other thread, so that threads
// the caller starts next find their processors awake.
#pragma once

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <thread>
#include <vector>

namespace vexilo {

class KeptThreads {
 public:
  KeptThreads() = default;
  ~KeptThreads() { Release(); }
  KeptThreads(const KeptThreads&) = delete;
  KeptThreads& operator=(const KeptThreads&) = delete;

  // Runs first(member) for member = 1..count, each on a thread of its own, which then waits
  // up to `keep` for Then. The threads are started from a thread of their own, so the caller
  // goes on at once. A member whose thread cannot be started does no work at all: the work
  // must come out the same whichever members run it.
  void Start(int count, std::function<void(int member)> first, std::chrono::microseconds keep);
  int count() const { return count_; }
  // Until every thread has done its first piece.
  void WaitFirstDone();
  // Runs then(member) on the threads still waiting, and then(0) here; returns when all that
  // took it are done. The work must come out the same whichever of the members 1..count()
  // run it. Once only.
  void Then(const std::function<void(int member)>& then);
  // Lets the threads go and joins them.
  void Release();

 private:
  enum State : int { kWaiting, kGo, kLeave };
  // A thread's part in Then: waiting for it, taking it, done with it, or gone without it.
  enum Part : int { kWaitingForThen, kInThen, kThenDone, kLeft };
  void Keep(int member);
  bool Wait(std::chrono::microseconds limit, int wanted) const;

  void StartThreads();
  // Fills threads_; joined before threads_ is read.
  std::thread starter_;
  std::vector<std::thread> threads_;
  int count_ = 0;
  std::unique_ptr<std::atomic<int>[]> parts_;  // by member - 1
  std::function<void(int)> first_;
  const std::function<void(int)>* then_ = nullptr;
  std::atomic<int> firstLeft_{0};
  std::atomic<int> state_{kWaiting};
  std::chrono::microseconds keep_{0};
};

}  // namespace vexilo
