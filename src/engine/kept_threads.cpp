// Threads kept on for a second piece of work.
#include "engine/kept_threads.h"

#include <system_error>

#include "engine/spin_wait.h"

namespace vexilo {

void KeptThreads::Start(int count, std::function<void(int)> first, std::chrono::microseconds keep) {
  Release();
  first_ = std::move(first);
  keep_ = keep;
  state_ = kWaiting;
  then_ = nullptr;
  count_ = std::max(count, 0);
  firstLeft_ = count_;
  parts_ = std::make_unique<std::atomic<int>[]>(static_cast<std::size_t>(count_));
  for (int k = 0; k < count_; ++k) parts_[k] = kWaitingForThen;
  if (count_ == 0) return;
  try {
    starter_ = std::thread([this] { StartThreads(); });
  } catch (const std::system_error&) {
    StartThreads();
  }
}

void KeptThreads::StartThreads() {
  threads_.reserve(static_cast<std::size_t>(count_));
  for (int member = 1; member <= count_; ++member) {
    try {
      threads_.emplace_back([this, member] { Keep(member); });
    } catch (const std::system_error&) {
      // The members from here on never start: they count as done and gone.
      for (int k = member - 1; k < count_; ++k) {
        parts_[k] = kLeft;
        parts_[k].notify_all();
      }
      if ((firstLeft_ -= count_ - member + 1) == 0) firstLeft_.notify_all();
      return;
    }
  }
}

// Until the state is `wanted` (true), or kLeave or the time is up (false).
bool KeptThreads::Wait(std::chrono::microseconds limit, int wanted) const {
  int state = kWaiting;
  SpinUntil(
      [&] {
        state = state_.load(std::memory_order_acquire);
        return state == wanted || state == kLeave;
      },
      limit);
  return state == wanted;
}

void KeptThreads::Keep(int member) {
  first_(member);
  if (--firstLeft_ == 0) firstLeft_.notify_all();
  std::atomic<int>& part = parts_[member - 1];
  int waiting = kWaitingForThen;
  const bool go = Wait(keep_, kGo);
  // Taking the work and leaving without it are decided once, against Then's wait.
  if (!go || !part.compare_exchange_strong(waiting, kInThen)) {
    part = kLeft;
    part.notify_all();
    return;
  }
  (*then_)(member);
  part = kThenDone;
  part.notify_all();
  // Awake a moment longer for the threads the caller starts next; kGo never comes again.
  Wait(keep_, kWaiting);
}

void KeptThreads::WaitFirstDone() {
  for (int left; (left = firstLeft_.load()) > 0;) firstLeft_.wait(left);
}

void KeptThreads::Then(const std::function<void(int)>& then) {
  WaitFirstDone();
  then_ = &then;
  state_.store(kGo, std::memory_order_release);
  then(0);
  for (int k = 0; k < count(); ++k)
    for (int part; (part = parts_[k].load()) == kWaitingForThen || part == kInThen;)
      parts_[k].wait(part);
}

void KeptThreads::Release() {
  state_.store(kLeave, std::memory_order_release);
  if (starter_.joinable()) starter_.join();
  for (std::thread& thread : threads_) thread.join();
  threads_.clear();
  count_ = 0;
}

}  // namespace vexilo
