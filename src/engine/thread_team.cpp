// Members started first, then counted: the barrier must know how many there are.
#include "engine/thread_team.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <system_error>
#include <thread>
#include <vector>

#include "engine/spin_barrier.h"
#include "engine/spin_wait.h"

namespace vexilo {

namespace {

class Team final : public ThreadTeam {
 public:
  void Sync() override { barrier_->ArriveAndWait(); }

  // Members wait here until the caller knows how many of them there are: spinning, for the
  // moment the caller takes to start the others, since a member put to sleep on an idle
  // virtual processor can take a millisecond to wake.
  void WaitForStart() {
    const auto started = [this] { return members_.load(std::memory_order_acquire) > 0; };
    if (SpinUntil(started, std::chrono::milliseconds(2))) return;
    std::unique_lock lock(mutex_);
    started_.wait(lock, started);
  }
  void Start(int members) {
    {
      std::lock_guard lock(mutex_);
      barrier_.emplace(members);
      members_.store(members, std::memory_order_release);
    }
    started_.notify_all();
  }
  int members() const { return members_.load(std::memory_order_acquire); }
  void Finish() { finished_.fetch_add(1, std::memory_order_release); }
  int Finished() const { return finished_.load(std::memory_order_acquire); }

 private:
  std::mutex mutex_;
  std::condition_variable started_;
  std::atomic<int> members_{0};
  std::atomic<int> finished_{0};  // members other than the caller's thread
  std::optional<SpinBarrier> barrier_;
};

}  // namespace

void RunAsTeam(int wanted,
               const std::function<void(int member, int members, ThreadTeam& team)>& work) {
  Team team;
  std::vector<std::thread> others;
  for (int member = 1; member < wanted; ++member) {
    try {
      others.emplace_back([&team, &work, member] {
        team.WaitForStart();
        work(member, team.members(), team);
        team.Finish();
      });
    } catch (const std::system_error&) {
      break;  // the members started so far share the work
    }
  }
  const int members = static_cast<int>(others.size()) + 1;
  team.Start(members);
  work(0, members, team);
  // The members end within moments of each other: joining them at once would put the caller
  // to sleep, to wake late.
  SpinUntil([&team, members] { return team.Finished() == members - 1; },
            std::chrono::milliseconds(2));
  for (std::thread& other : others) other.join();
}

}  // namespace vexilo
