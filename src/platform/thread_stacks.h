// The stack size of the threads a program starts. A run of the engine starts a few dozen
// short-lived worker threads, and the C library keeps the stacks of finished threads for new
// ones only up to a total size: with the default 8 MB stacks nearly every worker maps, faults
// in and unmaps a stack of its own. The workers need far less.
#pragma once

#include <cstddef>

namespace vexilo::platform {

inline constexpr std::size_t kWorkerThreadStack = std::size_t{1} << 20;

// Threads created from now on get `bytes` of stack unless they ask for a size themselves;
// false when the system refuses (the default stays then). The main thread is not affected.
bool SetDefaultThreadStack(std::size_t bytes);

}  // namespace vexilo::platform
