// File sections parsed ahead on worker threads.
#include "persist/section_parse_jobs.h"

#include <algorithm>
#include <utility>

namespace vexilo::persist {

// Parses text spans on worker threads and reads the status of each span's file, in the order
// given, before the caller asks for them. Start indexes the spans by start offset and launches the
// workers; TakeStat and Take find a job by that offset and claim it for the caller if it is still
// waiting. States and results change hands under one mutex, and no worker touches a job again once
// it is Done. Finish joins the workers, also before each new Start.
SectionParseJobs::~SectionParseJobs() {
  Finish();
}

void SectionParseJobs::Start(std::string_view text, std::vector<Span> spans, int threads,
                             const platform::HostFiles& files) {
  Finish();
  // Parse cuts the text by these offsets, so a span outside it is dropped; asking for it later
  // finds no job.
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
    jobs_[k].span = std::move(spans[k]);
    byFrom_.emplace(jobs_[k].span.from, k);
  }
  next_ = 0;
  stopping_ = false;
  // No more workers than jobs: 8 threads for 3 spans start 3.
  const std::size_t count = std::min(static_cast<std::size_t>(threads), jobs_.size());
  // One copy here, which the workers copy again on their own threads: the caller goes on
  // using its file layer meanwhile.
  filesCopy_ = std::make_unique<platform::HostFiles>(files);
  threads_.reserve(count);
  for (std::size_t w = 0; w < count; ++w) {
    threads_.emplace_back([this] {
      const platform::HostFiles mine(*filesCopy_);
      Work(mine);
    });
  }
}

// A reader of its own over the span: what it decodes stays with the parsed section.
std::unique_ptr<ParsedSection> SectionParseJobs::Parse(const Span& span) const {
  auto reader = std::make_unique<ItemReader>(text_.substr(span.from, span.to - span.from),
                                             ItemReader::Borrow{});
  auto parsed = std::make_unique<ParsedSection>();
  reader->Item();  // the date-time, read when the section was matched
  // Stopping short of the span's end counts as failure too, so null covers both damage and
  // leftover text.
  if (!reader->ok() || !ParseSection(*reader, *parsed) || !reader->ok() ||
      reader->Position() != reader->Text().size())
    return nullptr;
  parsed->reader = std::move(reader);
  return parsed;
}

void SectionParseJobs::Work(const platform::HostFiles& files) {
  for (;;) {
    std::size_t k = 0;
    {
      const std::lock_guard<std::mutex> lock(mutex_);
      if (stopping_ || next_ >= jobs_.size()) return;
      k = next_++;
      if (jobs_[k].state != Job::State::Waiting) continue;  // the caller's
      jobs_[k].state = Job::State::Working;
    }
    // Done without the lock, so that workers run side by side; the Working state keeps the job
    // from being claimed meanwhile.
    platform::FileStat stat;
    const bool statRead = files.Stat(jobs_[k].span.path, &stat);
    std::unique_ptr<ParsedSection> parsed = Parse(jobs_[k].span);
    {
      const std::lock_guard<std::mutex> lock(mutex_);
      jobs_[k].parsed = std::move(parsed);
      jobs_[k].stat = stat;
      jobs_[k].statRead = statRead;
      jobs_[k].state = Job::State::Done;
    }
    changed_.notify_all();
  }
}

SectionParseJobs::Job* SectionParseJobs::JobAt(std::size_t from) {
  // A Start that launched nothing leaves the old index in place, so this test must come before the
  // look-up.
  if (threads_.empty()) return nullptr;
  const auto found = byFrom_.find(from);
  return found == byFrom_.end() ? nullptr : &jobs_[found->second];
}

bool SectionParseJobs::WaitDone(Job& job) {
  std::unique_lock<std::mutex> lock(mutex_);
  // Not started yet: the caller's rather than waited for.
  if (job.state == Job::State::Waiting) job.state = Job::State::Caller;
  if (job.state == Job::State::Caller) return false;
  changed_.wait(lock, [&job] { return job.state == Job::State::Done; });
  return true;
}

bool SectionParseJobs::TakeStat(std::size_t from, platform::FileStat* stat) {
  Job* job = JobAt(from);
  if (job == nullptr || !WaitDone(*job) || !job->statRead) return false;
  *stat = job->stat;
  return true;
}

// Moves the result out, so a second Take of a job done by a worker gives null.
std::unique_ptr<ParsedSection> SectionParseJobs::Take(std::size_t from) {
  Job* job = JobAt(from);
  if (job == nullptr) return nullptr;
  // The caller's own is parsed here now.
  return WaitDone(*job) ? std::move(job->parsed) : Parse(job->span);
}

void SectionParseJobs::Finish() {
  {
    const std::lock_guard<std::mutex> lock(mutex_);
    stopping_ = true;
  }
  // Joined with the lock released, since a worker needs it to store its current job before it sees
  // stopping_. The file layer copy goes only afterwards, as a starting worker still reads it.
  for (std::thread& thread : threads_) thread.join();
  threads_.clear();
  filesCopy_.reset();
}

}  // namespace vexilo::persist
