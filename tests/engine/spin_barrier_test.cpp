// No member passes a round of the barrier before every member has reached it, round after
// round, whether the others come at once or after a long wait.
#include "engine/spin_barrier.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

namespace vexilo {
namespace {

TEST(SpinBarrierTest, EveryRoundWaitsForEveryMember) {
  constexpr int kMembers = 6, kRounds = 2000;
  SpinBarrier barrier(kMembers);
  std::atomic<int> arrived{0};
  std::atomic<bool> early{false};
  std::vector<std::thread> members;
  for (int m = 0; m < kMembers; ++m) {
    members.emplace_back([&, m] {
      for (int round = 0; round < kRounds; ++round) {
        // Now and then a member comes so late that the others go to sleep.
        if (m == round % kMembers && round % 500 == 0)
          std::this_thread::sleep_for(std::chrono::milliseconds(5));
        ++arrived;
        barrier.ArriveAndWait();
        if (arrived.load() < (round + 1) * kMembers) early = true;
        barrier.ArriveAndWait();  // nobody counts the next round before all have looked
      }
    });
  }
  for (std::thread& member : members) member.join();
  EXPECT_FALSE(early);
  EXPECT_EQ(arrived, kMembers * kRounds);
}

}  // namespace
}  // namespace vexilo
