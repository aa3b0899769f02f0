// Child processes for tests of runs that could block or read without end: a memory limit for
// the child and a wait with a deadline, so such a run fails the test instead of stopping the
// suite.
#pragma once

#include <signal.h>
#include <sys/resource.h>
#include <sys/types.h>
#include <sys/wait.h>

#include <chrono>
#include <thread>

namespace vexilo::testing {

// Caps the calling (child) process's address space; sanitized builds reserve far more shadow
// memory than any cap a test would set, so they go without.
inline void LimitChildMemory(rlim_t bytes) {
#if !defined(__SANITIZE_ADDRESS__)
  const rlimit memory{bytes, bytes};
  ::setrlimit(RLIMIT_AS, &memory);
#else
  (void)bytes;
#endif
}

// Waits for child pid to end, its wait status in *status; false when it had not ended within
// timeout and was killed.
inline bool WaitForChild(pid_t pid, std::chrono::milliseconds timeout, int* status) {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  while (::waitpid(pid, status, WNOHANG) == 0) {
    if (std::chrono::steady_clock::now() > deadline) {
      ::kill(pid, SIGKILL);
      ::waitpid(pid, status, 0);
      return false;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return true;
}

}  // namespace vexilo::testing
