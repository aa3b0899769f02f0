// Worker threads over numbered jobs, results taken in order.
#include "engine/ordered_jobs.h"

#include <algorithm>
#include <chrono>

namespace vexilo {
namespace {

// How long the caller waits for a result before it lets the window handle its events.
constexpr auto kIdleInterval = std::chrono::milliseconds(10);

}  // namespace

int RunThreads(int jobs) {
  if (jobs > 0) return jobs;
  return static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
}

int UsefulThreads(int jobs, int64_t count, int64_t bytes) {
  constexpr int64_t kBytesPerThread = 256 * 1024;
  int64_t useful = count;
  if (jobs <= 0) useful = std::min(useful, bytes / kBytesPerThread);
  return static_cast<int>(std::clamp<int64_t>(useful, 1, RunThreads(jobs)));
}

OrderedJobs::OrderedJobs(int threads, int window, int count, Run run)
    : threadCount_(std::clamp(threads, 1, std::max(count, 1))),
      window_(std::max(window, 1)),
      count_(count),
      run_(std::move(run)),
      done_(window_, 0) {}

void OrderedJobs::Start() {
  threads_.reserve(threadCount_);
  for (int w = 0; w < threadCount_; ++w) threads_.emplace_back([this, w] { Work(w); });
}

OrderedJobs::~OrderedJobs() {
  Stop();
  for (std::thread& thread : threads_) thread.join();
}

void OrderedJobs::LimitWeight(std::vector<int64_t> weights, int64_t budget) {
  weights_ = std::move(weights);
  budget_ = budget;
}

bool OrderedJobs::MayStartNext() const {
  if (next_ >= released_ + window_) return false;
  if (weights_.empty() || next_ == released_) return true;
  return heldWeight_ + weights_[static_cast<std::size_t>(next_)] <= budget_;
}

void OrderedJobs::Work(int worker) {
  std::unique_lock lock(mutex_);
  while (true) {
    slotFree_.wait(lock, [this] { return stop_ || next_ >= count_ || MayStartNext(); });
    if (stop_ || next_ >= count_) return;
    const int job = next_++;
    if (!weights_.empty()) heldWeight_ += weights_[static_cast<std::size_t>(job)];
    // A release wakes one worker; it passes the wake on while more jobs may start.
    const bool more = next_ < count_ && MayStartNext();
    lock.unlock();
    if (more) slotFree_.notify_one();
    run_(job, worker, job % window_);
    lock.lock();
    done_[job % window_] = 1;
    // Only the caller waits for a result.
    if (job == released_) resultReady_.notify_one();
  }
}

int OrderedJobs::Take(int job, const std::function<bool()>& idle) {
  const int slot = job % window_;
  std::unique_lock lock(mutex_);
  while (!stop_ && !done_[slot]) {
    if (resultReady_.wait_for(lock, kIdleInterval, [&] { return stop_ || done_[slot] != 0; }))
      break;
    lock.unlock();
    const bool goOn = idle();
    lock.lock();
    if (!goOn) {
      stop_ = true;
      slotFree_.notify_all();
    }
  }
  return stop_ ? -1 : slot;
}

// One worker is woken, after the lock is given up and only when it may start a job now: waking
// every worker for each file taken cost the caller more than some merges.
void OrderedJobs::Release(int job) {
  bool wake = false;
  {
    std::lock_guard lock(mutex_);
    done_[job % window_] = 0;
    released_ = job + 1;
    if (!weights_.empty()) heldWeight_ -= weights_[static_cast<std::size_t>(job)];
    wake = next_ < count_ && MayStartNext();
  }
  if (wake) slotFree_.notify_one();
}

void OrderedJobs::Stop() {
  {
    std::lock_guard lock(mutex_);
    stop_ = true;
  }
  slotFree_.notify_all();
  resultReady_.notify_all();
}

}  // namespace vexilo
