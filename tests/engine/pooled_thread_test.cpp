#include "engine/pooled_thread.h"

#include <gtest/gtest.h>

#include <atomic>
#include <barrier>
#include <vector>

namespace vexilo {
namespace {

// Every job gets a worker at once, whatever ran before: jobs that wait for each other all
// finish, round after round, while the pool keeps the workers of the rounds before.
TEST(PooledThreadTest, JobsThatWaitForEachOtherAllRunAtOnce) {
  for (const int jobs : {1, 4, 16, 3, 24}) {
    std::barrier together(jobs);
    std::atomic<int> finished{0};
    std::vector<PooledThread> threads;
    for (int k = 0; k < jobs; ++k)
      threads.emplace_back([&] {
        together.arrive_and_wait();
        ++finished;
      });
    for (PooledThread& thread : threads) thread.join();
    EXPECT_EQ(finished.load(), jobs);
  }
}

// The arguments are copied as std::thread copies them; an unjoined one is waited for when it
// goes, and a moved-from one has nothing to wait for.
TEST(PooledThreadTest, ArgumentsAreCopiedAndEveryJobIsWaitedFor) {
  std::atomic<int> sum{0};
  {
    int value = 5;
    PooledThread added([&sum](int v) { sum += v; }, value);
    value = 100;
    PooledThread moved = std::move(added);
    EXPECT_FALSE(added.joinable());
    EXPECT_TRUE(moved.joinable());
  }
  EXPECT_EQ(sum.load(), 5);
}

}  // namespace
}  // namespace vexilo
