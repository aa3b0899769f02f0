// A barrier for a team whose waits are short. Spinning, yielding to any other thread, beats
// sleeping there: a thread put to sleep on an idle virtual processor can take close to a
// millisecond to wake, and a team's sort waited so at every step. A wait that goes on sleeps.
#pragma once

#include <atomic>
#include <chrono>

namespace vexilo {

class SpinBarrier {
 public:
  explicit SpinBarrier(int count) : count_(count) {}
  SpinBarrier(const SpinBarrier&) = delete;
  SpinBarrier& operator=(const SpinBarrier&) = delete;

  // Returns once all `count` have arrived; the barrier is then ready for the next round.
  void ArriveAndWait();

 private:
  static constexpr std::chrono::milliseconds kSpinFor{2};
  const int count_;
  std::atomic<int> arrived_{0};
  std::atomic<unsigned> round_{0};
};

}  // namespace vexilo
