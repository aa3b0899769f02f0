// Checksums summed ahead on worker threads.
#include "persist/checksum_jobs.h"

#include <algorithm>

#include "persist/anl_items.h"

namespace vexilo::persist {
namespace {

uint32_t SumOf(std::string_view text, const ChecksumJobs::Span& span) {
  const uint32_t sum = Checksum(kChecksumStart, text.substr(span.start, span.checkAt - span.start));
  return Checksum(sum, text.substr(span.afterCheck, span.end - span.afterCheck));
}

bool Valid(std::string_view text, const ChecksumJobs::Span& span) {
  return span.start <= span.checkAt && span.checkAt <= span.afterCheck &&
         span.afterCheck <= span.end && span.end <= text.size();
}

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
  sums_.assign(spans_.size(), 0);
  done_.assign(spans_.size(), 0);
  next_ = 0;
  stopping_ = false;
  for (std::size_t k = 0; k < spans_.size(); ++k) byStart_.emplace(spans_[k].start, k);
  const std::size_t count = std::min(static_cast<std::size_t>(threads), spans_.size());
  threads_.reserve(count);
  for (std::size_t w = 0; w < count; ++w) threads_.emplace_back([this] { Work(); });
}

void ChecksumJobs::Work() {
  for (;;) {
    std::size_t k = 0;
    {
      const std::lock_guard<std::mutex> lock(mutex_);
      if (stopping_ || next_ >= spans_.size()) return;
      k = next_++;
    }
    const uint32_t sum = SumOf(text_, spans_[k]);
    {
      const std::lock_guard<std::mutex> lock(mutex_);
      sums_[k] = sum;
      done_[k] = 1;
    }
    changed_.notify_all();
  }
}

bool ChecksumJobs::Holds(std::string_view text, const Span& span, uint32_t saved) {
  if (!threads_.empty() && text.data() == text_.data()) {
    const auto found = byStart_.find(span.start);
    if (found != byStart_.end() && spans_[found->second] == span) {
      const std::size_t k = found->second;
      std::unique_lock<std::mutex> lock(mutex_);
      // A span no worker has taken yet is summed here rather than waited for.
      if (k >= next_) {
        lock.unlock();
      } else {
        changed_.wait(lock, [this, k] { return done_[k] != 0; });
        return sums_[k] == saved;
      }
    }
  }
  return Valid(text, span) && SumOf(text, span) == saved;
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
