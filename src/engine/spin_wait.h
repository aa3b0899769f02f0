// Waiting by spinning, yielding to any other thread, for waits expected to be short: a thread
// put to sleep on an idle virtual processor can take close to a millisecond to wake.
#pragma once

#include <chrono>
#include <thread>

namespace vexilo {

// Until done() holds or `limit` has passed; whether done() held.
template <typename Done>
bool SpinUntil(Done done, std::chrono::microseconds limit) {
  const auto until = std::chrono::steady_clock::now() + limit;
  for (unsigned spins = 1; !done(); ++spins) {
    if (spins % 64 == 0 && std::chrono::steady_clock::now() > until) return done();
    std::this_thread::yield();
  }
  return true;
}

}  // namespace vexilo
