#include "platform/thread_stacks.h"

#include <gtest/gtest.h>
#include <pthread.h>

#include <thread>

namespace vexilo::platform {
namespace {

// The engine's workers are std::threads, which ask for no size of their own.
TEST(ThreadStacksTest, StandardThreadsStartedAfterwardsGetTheSizeSet) {
  ASSERT_TRUE(SetDefaultThreadStack(kWorkerThreadStack));
  std::size_t size = 0;
  std::thread([&size] {
    pthread_attr_t attributes;
    if (pthread_getattr_np(pthread_self(), &attributes) != 0) return;
    pthread_attr_getstacksize(&attributes, &size);
    pthread_attr_destroy(&attributes);
  }).join();
  EXPECT_EQ(size, kWorkerThreadStack);
}

}  // namespace
}  // namespace vexilo::platform
