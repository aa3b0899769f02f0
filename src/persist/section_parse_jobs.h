// The file sections of an analysis file parsed on worker threads ahead of phase 1, which
// takes each in its file's turn and only adds its records to the tables. A section no worker
// has started when it is asked for is parsed by the caller rather than waited for.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <memory>
#include <mutex>
#include <string_view>
#include <thread>
#include <unordered_map>
#include <vector>

#include "persist/parsed_section.h"

namespace vexilo::persist {

class SectionParseJobs {
 public:
  // A section from after its path (its date-time item first) to the end of its "#END FILE"
  // line.
  struct Span {
    std::size_t from = 0, to = 0;
  };

  SectionParseJobs() = default;
  ~SectionParseJobs();
  SectionParseJobs(const SectionParseJobs&) = delete;
  SectionParseJobs& operator=(const SectionParseJobs&) = delete;

  // Starts parsing the spans of text, which outlives this object, in the order given (the
  // order phase 1 asks for them), on up to threads threads; with one nothing is started.
  void Start(std::string_view text, std::vector<Span> spans, int threads);
  // The section whose span starts at from, parsed whole up to its span's end; null when it
  // was not started here or did not read whole (the caller reads it itself, with the
  // messages that gives). The caller may take it apart.
  std::unique_ptr<ParsedSection> Take(std::size_t from);

 private:
  struct Job {
    Span span;
    std::unique_ptr<ParsedSection> parsed;
    bool taken = false, done = false;
  };

  void Work();
  std::unique_ptr<ParsedSection> Parse(const Span& span) const;
  void Finish();

  std::string_view text_;
  std::vector<Job> jobs_;
  std::unordered_map<std::size_t, std::size_t> byFrom_;  // span start -> its job
  std::size_t next_ = 0;  // the next job for a worker; under the lock, as the jobs' flags
  bool stopping_ = false;
  std::mutex mutex_;
  std::condition_variable changed_;
  std::vector<std::thread> threads_;
};

}  // namespace vexilo::persist
