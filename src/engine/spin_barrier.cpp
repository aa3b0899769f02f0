// The team barrier: the last to arrive starts the next round.
#include "engine/spin_barrier.h"

#include "engine/spin_wait.h"

namespace vexilo {

void SpinBarrier::ArriveAndWait() {
  const unsigned round = round_.load(std::memory_order_acquire);
  if (arrived_.fetch_add(1, std::memory_order_acq_rel) + 1 == count_) {
    // Reset before the round moves on, so that whoever sees the new round counts afresh.
    arrived_.store(0, std::memory_order_relaxed);
    round_.store(round + 1, std::memory_order_release);
    round_.notify_all();
    return;
  }
  if (SpinUntil([&] { return round_.load(std::memory_order_acquire) != round; }, kSpinFor)) return;
  for (unsigned now; (now = round_.load(std::memory_order_acquire)) == round;) round_.wait(now);
}

}  // namespace vexilo
