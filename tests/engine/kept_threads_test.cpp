// Threads kept on after their first work run the second where they are still waiting, and
// leave on their own when it does not come in time.
#include "engine/kept_threads.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

namespace vexilo {
namespace {

using std::chrono::microseconds;
using std::chrono::milliseconds;

TEST(KeptThreadsTest, TheSecondWorkRunsOnTheKeptThreadsAndHere) {
  KeptThreads kept;
  std::vector<std::atomic<int>> firsts(5), seconds(5);
  kept.Start(
      4, [&](int member) { ++firsts[member]; }, milliseconds(2000));
  kept.WaitFirstDone();
  for (int member = 1; member <= 4; ++member) EXPECT_EQ(firsts[member], 1) << member;
  kept.Then([&](int member) { ++seconds[member]; });
  // Each member ran it once: the caller as member 0, every kept thread as its own.
  for (int member = 0; member <= 4; ++member) EXPECT_EQ(seconds[member], 1) << member;
}

TEST(KeptThreadsTest, ThreadsKeptTooLongLeaveAndTheCallerStillDoesItsShare) {
  KeptThreads kept;
  std::atomic<int> seconds{0}, byCaller{0};
  kept.Start(
      3, [](int) {}, microseconds(100));
  kept.WaitFirstDone();
  std::this_thread::sleep_for(milliseconds(200));
  kept.Then([&](int member) {
    ++seconds;
    if (member == 0) ++byCaller;
  });
  EXPECT_EQ(byCaller, 1);
  EXPECT_EQ(seconds, 1);  // the others had left
}

TEST(KeptThreadsTest, ReleasedWithoutASecondWork) {
  std::atomic<int> firsts{0};
  {
    KeptThreads kept;
    kept.Start(
        3, [&](int) { ++firsts; }, milliseconds(2000));
  }  // released and joined here, long before their time runs out
  EXPECT_EQ(firsts, 3);
}

}  // namespace
}  // namespace vexilo
