// Checksums summed ahead on worker threads.
#include "persist/checksum_jobs.h"

#include <algorithm>
#include <system_error>

#include "persist/part_checksum.h"

namespace vexilo::persist {
namespace {

std::string_view FirstPart(std::string_view text, const ChecksumJobs::Span& span) {
  return text.substr(span.start, span.checkAt - span.start);
}

std::string_view SecondPart(std::string_view text, const ChecksumJobs::Span& span) {
  return text.substr(span.afterCheck, span.end - span.afterCheck);
}

bool Valid(std::string_view text, const ChecksumJobs::Span& span) {
  return span.start <= span.checkAt && span.checkAt <= span.afterCheck &&
         span.afterCheck <= span.end && span.end <= text.size();
}

// A chunked span of no bytes has no chunks, and its sum is that of no chunks.
std::size_t SumsOf(const ChecksumJobs::Span& span) {
  if (span.chunk == 0) return 1;
  return ChunkCount(span.checkAt - span.start + span.end - span.afterCheck, span.chunk);
}

// Summed side by side on one thread (persist/part_checksum).
constexpr std::size_t kChunksPerJob = 4;

}  // namespace

ChecksumJobs::~ChecksumJobs() {
  Finish();
}

void ChecksumJobs::Start(std::string_view text, std::vector<Span> spans, int threads) {
  Finish();
  spans.erase(std::remove_if(spans.begin(), spans.end(),
                             [text](const Span& span) { return !Valid(text, span); }),
              spans.end());
  if (threads <= 1 || spans.empty()) return;
  text_ = text;
  spans_ = std::move(spans);
  firstJob_.clear();
  jobs_.clear();
  std::size_t sums = 0;
  for (std::size_t s = 0; s < spans_.size(); ++s) {
    firstJob_.push_back(jobs_.size());
    byStart_.emplace(spans_[s].start, s);
    const std::size_t count = SumsOf(spans_[s]);
    for (std::size_t k = 0; k < count; k += kChunksPerJob) {
      const std::size_t chunks = std::min(kChunksPerJob, count - k);
      jobs_.push_back({s, k, chunks, sums + k});
    }
    sums += count;
  }
  firstJob_.push_back(jobs_.size());
  sums_.assign(sums, 0);
  states_.assign(jobs_.size(), JobState::Waiting);
  next_ = 0;
  stopping_ = false;
  const std::size_t count = std::min(static_cast<std::size_t>(threads), jobs_.size());
  // The workers are started by the first of them: a start costs its starter tens of
  // microseconds, and the caller goes on with phase 1 meanwhile, summing itself what no
  // worker has taken yet.
  try {
    threads_.emplace_back([this, count] {
      std::vector<std::thread> others;
      others.reserve(count - 1);
      for (std::size_t w = 1; w < count; ++w) {
        try {
          others.emplace_back([this] { Work(); });
        } catch (const std::system_error&) {
          break;  // those started share the jobs
        }
      }
      Work();
      for (std::thread& other : others) other.join();
    });
  } catch (const std::system_error&) {
    // No thread to be had: every span is summed when asked for.
  }
}

// Each job writes its own sums only, so they are written outside the lock; its state, set
// under the lock afterwards, publishes them.
void ChecksumJobs::Sum(const Job& job) {
  const Span& span = spans_[job.span];
  const std::string_view first = FirstPart(text_, span), second = SecondPart(text_, span);
  uint32_t* sums = sums_.data() + job.firstSum;
  if (span.chunk == 0)
    *sums = PartChecksum(first, second, 0);
  else
    ChunkSums(first, second, span.chunk, job.chunk, job.chunks, sums);
}

void ChecksumJobs::Work() {
  for (;;) {
    std::size_t k = 0;
    {
      const std::lock_guard<std::mutex> lock(mutex_);
      // Jobs a caller took for itself are passed over.
      while (next_ < jobs_.size() && states_[next_] != JobState::Waiting) ++next_;
      if (stopping_ || next_ >= jobs_.size()) return;
      k = next_++;
      states_[k] = JobState::Taken;
    }
    Sum(jobs_[k]);
    {
      const std::lock_guard<std::mutex> lock(mutex_);
      states_[k] = JobState::Done;
    }
    changed_.notify_all();
  }
}

bool ChecksumJobs::Holds(std::string_view text, const Span& span, uint32_t saved) {
  if (!threads_.empty() && text.data() == text_.data() && text.size() == text_.size()) {
    const auto found = byStart_.find(span.start);
    if (found != byStart_.end() && spans_[found->second] == span) {
      const std::size_t first = firstJob_[found->second], last = firstJob_[found->second + 1];
      // The jobs no worker has taken yet are summed here rather than waited for.
      std::vector<std::size_t> mine;
      {
        const std::lock_guard<std::mutex> lock(mutex_);
        for (std::size_t k = first; k < last; ++k)
          if (states_[k] == JobState::Waiting) {
            states_[k] = JobState::Taken;
            mine.push_back(k);
          }
      }
      for (const std::size_t k : mine) {
        Sum(jobs_[k]);
        const std::lock_guard<std::mutex> lock(mutex_);
        states_[k] = JobState::Done;
      }
      std::unique_lock<std::mutex> lock(mutex_);
      changed_.wait(lock, [&] {
        return std::all_of(states_.begin() + static_cast<std::ptrdiff_t>(first),
                           states_.begin() + static_cast<std::ptrdiff_t>(last),
                           [](JobState state) { return state == JobState::Done; });
      });
      // A chunked span of no bytes has no job.
      const uint32_t* sums = first < last ? sums_.data() + jobs_[first].firstSum : nullptr;
      const uint32_t sum = span.chunk == 0 ? *sums : CombinedChunkSums(sums, SumsOf(span));
      return sum == saved;
    }
  }
  return Valid(text, span) &&
         PartChecksum(FirstPart(text, span), SecondPart(text, span), span.chunk) == saved;
}

void ChecksumJobs::Finish() {
  {
    const std::lock_guard<std::mutex> lock(mutex_);
    stopping_ = true;
  }
  for (std::thread& thread : threads_) thread.join();
  threads_.clear();
  byStart_.clear();
}

}  // namespace vexilo::persist
