// Jobs on worker threads taken in order: every result reaches the caller in job order, no
// more jobs are held than the window and the weight budget allow, and a stop ends the waits.
#include "engine/ordered_jobs.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace vexilo {
namespace {

TEST(OrderedJobsTest, ResultsComeInOrderWithinTheWindowAndTheWeightBudget) {
  constexpr int kJobs = 200, kWindow = 6;
  constexpr int64_t kBudget = 10;
  std::vector<int64_t> weights;
  for (int j = 0; j < kJobs; ++j) weights.push_back(j % 7 == 0 ? 12 : j % 4);
  std::vector<int> slots(kWindow, -1);
  std::mutex mutex;
  int64_t held = 0, mostHeldAlongOthers = 0;
  int heldJobs = 0;
  OrderedJobs jobs(4, kWindow, kJobs, [&](int job, int, int slot) {
    {
      std::lock_guard lock(mutex);
      held += weights[job];
      ++heldJobs;
      if (heldJobs > 1) mostHeldAlongOthers = std::max(mostHeldAlongOthers, held);
    }
    slots[slot] = job;
  });
  jobs.LimitWeight(weights, kBudget);
  jobs.Start();
  for (int j = 0; j < kJobs; ++j) {
    const int slot = jobs.Take(j, [] { return true; });
    ASSERT_EQ(slot, j % kWindow);
    EXPECT_EQ(slots[slot], j);
    {
      std::lock_guard lock(mutex);
      held -= weights[j];
      --heldJobs;
    }
    jobs.Release(j);
  }
  EXPECT_LE(mostHeldAlongOthers, kBudget);
}

TEST(OrderedJobsTest, AStopFromTheWaitEndsItAndTheWorkersSeeTheFlag) {
  std::atomic<bool> sawStop{false};
  const OrderedJobs* self = nullptr;
  // The first job runs until it sees the stop: only the caller's wait can end.
  auto jobs = std::make_unique<OrderedJobs>(2, 4, 10, [&](int job, int, int) {
    if (job != 0) return;
    while (!self->stopping()) std::this_thread::yield();
    sawStop = true;
  });
  self = jobs.get();
  jobs->Start();
  int idles = 0;
  EXPECT_EQ(jobs->Take(0, [&] { return ++idles < 3; }), -1);
  EXPECT_EQ(idles, 3);
  EXPECT_EQ(jobs->Take(1, [] { return true; }), -1);
  jobs.reset();  // joins the workers
  EXPECT_TRUE(sawStop);
}

}  // namespace
}  // namespace vexilo
