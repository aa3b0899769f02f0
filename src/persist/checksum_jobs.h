// The checksums of an analysis file's sections and reference part, summed ahead on worker
// threads while the caller reads the sections: reopening then checks a section without
// summing its bytes on the caller's thread. Any span not summed ahead is summed when asked.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <string_view>
#include <thread>
#include <unordered_map>
#include <vector>

namespace vexilo::persist {

class ChecksumJobs {
 public:
  // A checksum covers [start, checkAt) and [afterCheck, end): the text around the checksum
  // it is compared with. A span with a chunk size is summed in chunks (persist/part_checksum),
  // a job of its own for every four.
  struct Span {
    std::size_t start = 0, checkAt = 0, afterCheck = 0, end = 0;
    std::size_t chunk = 0;
    bool operator==(const Span&) const = default;
  };

  ChecksumJobs() = default;
  ~ChecksumJobs();
  ChecksumJobs(const ChecksumJobs&) = delete;
  ChecksumJobs& operator=(const ChecksumJobs&) = delete;

  // Starts summing the spans of text, which outlives this object, on up to threads threads,
  // in the order given; with one thread nothing is summed ahead.
  void Start(std::string_view text, std::vector<Span> spans, int threads);
  // Whether the span's checksum is saved: with the sums made ahead when the span is among
  // those started (its jobs no worker has taken yet are summed here), else summed now.
  // False for a span that does not lie within text.
  bool Holds(std::string_view text, const Span& span, uint32_t saved);

 private:
  enum class JobState : char { Waiting, Taken, Done };
  // A whole span, or `chunks` of a chunked span's chunks from `chunk` on; its sums go to
  // sums_ from `firstSum` on.
  struct Job {
    std::size_t span = 0, chunk = 0, chunks = 1, firstSum = 0;
  };
  void Work();
  void Sum(const Job& job);
  void Finish();

  std::string_view text_;
  std::vector<Span> spans_;
  std::vector<std::size_t> firstJob_;  // by span, and one past the last
  std::vector<Job> jobs_;
  std::vector<uint32_t> sums_;                            // by chunk of each span, in order
  std::vector<JobState> states_;                          // by job, under the lock
  std::unordered_map<std::size_t, std::size_t> byStart_;  // span start -> its index
  std::size_t next_ = 0;                                  // under the lock
  bool stopping_ = false;
  std::mutex mutex_;
  std::condition_variable changed_;
  std::vector<std::thread> threads_;
};

}  // namespace vexilo::persist
