// Members started first, then counted: the barrier must know how many there are.
#include "engine/thread_team.h"

#include <condition_variable>
#include <mutex>
#include <optional>
#include <system_error>
#include <thread>
#include <vector>

#include "engine/spin_barrier.h"

namespace vexilo {

namespace {

class Team final : public ThreadTeam {
 public:
  void Sync() override { barrier_->ArriveAndWait(); }

  // Members wait here until the caller knows how many of them there are.
  void WaitForStart() {
    std::unique_lock lock(mutex_);
    started_.wait(lock, [this] { return members_ > 0; });
  }
  void Start(int members) {
    {
      std::lock_guard lock(mutex_);
      barrier_.emplace(members);
      members_ = members;
    }
    started_.notify_all();
  }
  int members() {
    std::lock_guard lock(mutex_);
    return members_;
  }

 private:
  std::mutex mutex_;
  std::condition_variable started_;
  int members_ = 0;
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
      });
    } catch (const std::system_error&) {
      break;  // the members started so far share the work
    }
  }
  const int members = static_cast<int>(others.size()) + 1;
  team.Start(members);
  work(0, members, team);
  for (std::thread& other : others) other.join();
}

}  // namespace vexilo
