// Jobs numbered 0..count-1 run on worker threads while the caller's thread takes their results
// in job order: the way a phase reads files in parallel and still writes the tables in file
// order. At most `window` jobs are done or running ahead of the one taken next, so the results
// held at once stay few however many jobs there are. Workers never touch the caller's state
// beyond the slot of their job; they check the stop flag themselves.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace vexilo {

// The threads a run uses: `jobs` when positive, else one per core.
int RunThreads(int jobs);
// The threads worth starting for `count` files of `bytes` in all: never more than files, and
// with one per core (jobs 0) about a quarter of a megabyte each, so a small project runs on
// one; a number asked for is kept otherwise.
int UsefulThreads(int jobs, int64_t count, int64_t bytes);

class OrderedJobs {
 public:
  // run(job, worker, slot): does one job into slot job % window (0 <= worker < threads).
  using Run = std::function<void(int job, int worker, int slot)>;

  OrderedJobs(int threads, int window, int count, Run run);
  ~OrderedJobs();
  // Starts the workers; run may use this object from then on.
  void Start();
  OrderedJobs(const OrderedJobs&) = delete;
  OrderedJobs& operator=(const OrderedJobs&) = delete;

  int window() const { return window_; }
  // Limits the jobs held at once by their weights (the bytes of the files they read): a job
  // starts only while the weights of the jobs started and not yet released, its own
  // included, stay within the budget, or when no other is held. Before Start.
  void LimitWeight(std::vector<int64_t> weights, int64_t budget);

  // Waits for the job's result and returns its slot; the jobs must be taken in order. While it
  // waits, idle() is called every few milliseconds; when it returns false the wait ends and
  // Take gives -1.
  int Take(int job, const std::function<bool()>& idle);
  // The slot of the job taken last may be used for another job now.
  void Release(int job);

  // Asks every worker to give up its job; Take returns -1 from now on.
  void Stop();
  const std::atomic<bool>& stopping() const { return stop_; }

 private:
  void Work(int worker);
  // Under the lock.
  bool MayStartNext() const;

  const int threadCount_;
  const int window_;
  const int count_;
  Run run_;
  std::mutex mutex_;
  std::condition_variable slotFree_;     // workers wait for it
  std::condition_variable resultReady_;  // the caller waits for it
  std::vector<char> done_;               // by slot
  int next_ = 0;                         // the next job a worker starts
  int released_ = 0;                     // jobs before this one have been released
  std::vector<int64_t> weights_;         // by job; empty: no limit
  int64_t budget_ = 0;
  int64_t heldWeight_ = 0;  // of the jobs started and not released
  std::atomic<bool> stop_{false};
  std::vector<std::thread> threads_;
};

}  // namespace vexilo
