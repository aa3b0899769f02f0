// The file sections of an analysis file parsed on worker threads ahead of phase 1, which
// takes each in its file's turn and only adds its records to the tables; the worker also
// reads the status of the section's file, which phase 1 compares with the saved stamp. A
// section no worker has started when it is asked for is left to the caller rather than
// waited for.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <unordered_map>
#include <vector>

#include "persist/parsed_section.h"
#include "platform/host_files.h"

namespace vexilo::persist {

class SectionParseJobs {
 public:
  // A section from after its path (its date-time item first) to the end of its "#END FILE"
  // line.
  struct Span {
    std::size_t from = 0, to = 0;
    std::string path;  // the section's file
  };

  SectionParseJobs() = default;
  ~SectionParseJobs();
  SectionParseJobs(const SectionParseJobs&) = delete;
  SectionParseJobs& operator=(const SectionParseJobs&) = delete;

  // Starts parsing the spans of text, which outlives this object, in the order given (the
  // order phase 1 asks for them), on up to threads threads; with one nothing is started.
  // files: the project's file layer, copied for each worker (its caches are its own).
  void Start(std::string_view text, std::vector<Span> spans, int threads,
             const platform::HostFiles& files);
  // The status of the file of the section whose span starts at from, as its worker read
  // it; false when it was not read here (the caller reads it then). Waits for the section.
  bool TakeStat(std::size_t from, platform::FileStat* stat);
  // The section whose span starts at from, parsed whole up to its span's end; null when it
  // was not started here or did not read whole (the caller reads it itself, with the
  // messages that gives). The caller may take it apart.
  std::unique_ptr<ParsedSection> Take(std::size_t from);

 private:
  struct Job {
    Span span;
    std::unique_ptr<ParsedSection> parsed;
    platform::FileStat stat;
    bool statRead = false;
    // Whose the job is: no one's yet, a worker's until it is done, or the caller's.
    enum class State : uint8_t { Waiting, Working, Done, Caller } state = State::Waiting;
  };

  void Work(const platform::HostFiles& files);
  std::unique_ptr<ParsedSection> Parse(const Span& span) const;
  // The job of the span starting at from; null when there is none.
  Job* JobAt(std::size_t from);
  // Waits for the job's worker to be done; false when no worker had started it, and the
  // job is the caller's from then on.
  bool WaitDone(Job& job);
  void Finish();

  std::string_view text_;
  std::vector<Job> jobs_;
  std::unordered_map<std::size_t, std::size_t> byFrom_;  // span start -> its job
  std::size_t next_ = 0;  // the next job for a worker; under the lock, as the jobs' flags
  bool stopping_ = false;
  std::mutex mutex_;
  std::condition_variable changed_;
  std::unique_ptr<const platform::HostFiles> filesCopy_;  // only read while the workers run
  std::vector<std::thread> threads_;
};

}  // namespace vexilo::persist
