// Threads for the engine's jobs, taken from a pool of the process's own that keeps finished
// workers waiting for the next job: a run starts a hundred jobs or so (the analysis file read
// in pieces, its checksums and sections, the reference part, the sort, dead code), and a
// system thread started for each cost about a millisecond of every run. Each job still gets a
// worker of its own at once (a new one when none is waiting), as with std::thread, so jobs may
// wait for each other.
#pragma once

#include <functional>
#include <memory>
#include <tuple>
#include <type_traits>
#include <utility>

namespace vexilo {

class PooledThread {
 public:
  PooledThread() = default;
  // Runs job on a worker of the pool; throws std::system_error, as std::thread does, when no
  // worker can be had.
  explicit PooledThread(std::function<void()> job);
  // job(args...), the arguments copied as std::thread copies them.
  template <typename Job, typename... Args>
  requires(sizeof...(Args) > 0) PooledThread(Job&& job, Args&&... args)
      : PooledThread(std::function<void()>(
            [job = std::decay_t<Job>(std::forward<Job>(job)),
             args = std::make_tuple(std::decay_t<Args>(std::forward<Args>(args))...)]() mutable {
              std::apply(job, args);
            })) {}
  PooledThread(PooledThread&& other) noexcept = default;
  // Waits for the job this one runs, if any, first.
  PooledThread& operator=(PooledThread&& other) noexcept;
  PooledThread(const PooledThread&) = delete;
  PooledThread& operator=(const PooledThread&) = delete;
  // Waits for the job: a job is never left running unowned.
  ~PooledThread();

  bool joinable() const { return state_ != nullptr; }
  // Waits until the job is done.
  void join();

  struct State;

 private:
  std::shared_ptr<State> state_;
};

}  // namespace vexilo
