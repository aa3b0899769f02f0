// A worker that finishes its job waits in the pool's list of idle workers, each on a signal
// of its own; a new job goes straight to the idle worker that finished last (its stack and
// caches the warmest), else to a new worker started for it. No worker is woken for a job
// another takes.
#include "engine/pooled_thread.h"

#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

namespace vexilo {

struct PooledThread::State {
  std::function<void()> job;
  std::mutex mutex;
  std::condition_variable finished;
  bool done = false;
};

namespace {

class Pool {
 public:
  static Pool& Instance() {
    static Pool pool;
    return pool;
  }

  void Run(std::shared_ptr<PooledThread::State> state) {
    std::unique_lock lock(mutex_);
    if (!idle_.empty()) {
      Worker* worker = idle_.back();
      idle_.pop_back();
      worker->next = std::move(state);
      worker->woken.notify_one();
      return;
    }
    auto worker = std::make_unique<Worker>();
    worker->next = std::move(state);
    Worker* own = worker.get();
    worker->thread = std::thread([this, own] { Work(*own); });  // std::system_error when none
    workers_.push_back(std::move(worker));
  }

  ~Pool() {
    {
      std::lock_guard lock(mutex_);
      stopping_ = true;
      for (Worker* worker : idle_) worker->woken.notify_one();
    }
    for (const std::unique_ptr<Worker>& worker : workers_) worker->thread.join();
  }

 private:
  struct Worker {
    std::thread thread;
    std::condition_variable woken;
    std::shared_ptr<PooledThread::State> next;  // its job, set under the pool's lock
  };

  void Work(Worker& self) {
    std::unique_lock lock(mutex_);
    for (;;) {
      self.woken.wait(lock, [this, &self] { return self.next != nullptr || stopping_; });
      if (!self.next) return;  // stopping
      const std::shared_ptr<PooledThread::State> state = std::move(self.next);
      self.next = nullptr;
      lock.unlock();
      state->job();
      state->job = nullptr;
      {
        std::lock_guard done(state->mutex);
        state->done = true;
      }
      state->finished.notify_all();
      lock.lock();
      idle_.push_back(&self);
    }
  }

  std::mutex mutex_;
  std::vector<Worker*> idle_;
  bool stopping_ = false;
  std::vector<std::unique_ptr<Worker>> workers_;
};

}  // namespace

PooledThread::PooledThread(std::function<void()> job) : state_(std::make_shared<State>()) {
  state_->job = std::move(job);
  Pool::Instance().Run(state_);
}

PooledThread& PooledThread::operator=(PooledThread&& other) noexcept {
  if (this != &other) {
    if (joinable()) join();
    state_ = std::move(other.state_);
  }
  return *this;
}

PooledThread::~PooledThread() {
  if (joinable()) join();
}

void PooledThread::join() {
  std::unique_lock lock(state_->mutex);
  state_->finished.wait(lock, [this] { return state_->done; });
  lock.unlock();
  state_.reset();
}

}  // namespace vexilo
