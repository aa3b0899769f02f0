// File sections parsed ahead on worker threads.
#include "persist/section_parse_jobs.h"

#include <algorithm>
#include <utility>

namespace vexilo::persist {

SectionParseJobs::~SectionParseJobs() {
  Finish();
}

void SectionParseJobs::Start(std::string_view text, std::vector<Span> spans, int threads) {
  Finish();
  spans.erase(std::remove_if(spans.begin(), spans.end(),
                             [text](const Span& span) {
                               return span.from > span.to || span.to > text.size();
                             }),
              spans.end());
  if (threads <= 1 || spans.empty()) return;
  text_ = text;
  jobs_.clear();
  jobs_.resize(spans.size());
  byFrom_.clear();
  for (std::size_t k = 0; k < spans.size(); ++k) {
    jobs_[k].span = spans[k];
    byFrom_.emplace(spans[k].from, k);
  }
  next_ = 0;
  stopping_ = false;
  const std::size_t count = std::min(static_cast<std::size_t>(threads), jobs_.size());
  threads_.reserve(count);
  for (std::size_t w = 0; w < count; ++w) threads_.emplace_back([this] { Work(); });
}

// A reader of its own over the span: what it decodes stays with the parsed section.
std::unique_ptr<ParsedSection> SectionParseJobs::Parse(const Span& span) const {
  auto reader = std::make_unique<ItemReader>(text_.substr(span.from, span.to - span.from),
                                             ItemReader::Borrow{});
  auto parsed = std::make_unique<ParsedSection>();
  reader->Item();  // the date-time, read when the section was matched
  if (!reader->ok() || !ParseSection(*reader, *parsed) || !reader->ok() ||
      reader->Position() != reader->Text().size())
    return nullptr;
  parsed->reader = std::move(reader);
  return parsed;
}

void SectionParseJobs::Work() {
  for (;;) {
    std::size_t k = 0;
    {
      const std::lock_guard<std::mutex> lock(mutex_);
      if (stopping_ || next_ >= jobs_.size()) return;
      k = next_++;
      if (jobs_[k].taken) continue;  // the caller parsed it itself
      jobs_[k].taken = true;
    }
    std::unique_ptr<ParsedSection> parsed = Parse(jobs_[k].span);
    {
      const std::lock_guard<std::mutex> lock(mutex_);
      jobs_[k].parsed = std::move(parsed);
      jobs_[k].done = true;
    }
    changed_.notify_all();
  }
}

std::unique_ptr<ParsedSection> SectionParseJobs::Take(std::size_t from) {
  if (threads_.empty()) return nullptr;
  const auto found = byFrom_.find(from);
  if (found == byFrom_.end()) return nullptr;
  const std::size_t k = found->second;
  std::unique_lock<std::mutex> lock(mutex_);
  if (!jobs_[k].taken) {
    // Not started yet: parsed here rather than waited for.
    jobs_[k].taken = true;
    lock.unlock();
    return Parse(jobs_[k].span);
  }
  changed_.wait(lock, [this, k] { return jobs_[k].done; });
  return std::move(jobs_[k].parsed);
}

void SectionParseJobs::Finish() {
  {
    const std::lock_guard<std::mutex> lock(mutex_);
    stopping_ = true;
  }
  for (std::thread& thread : threads_) thread.join();
  threads_.clear();
}

}  // namespace vexilo::persist
