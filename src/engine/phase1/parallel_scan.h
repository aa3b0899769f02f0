// Phase 1 on worker threads: the listed files are read and scanned in parallel, each into
// tables of its own, and merged into the project's tables in file order on the caller's
// thread, which also moves the progress, yields and tests the stop request. A big file is
// scanned by the caller in its turn while the workers go on with the files after it.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

namespace vexilo {

class Analysis;

// The sizes of Files entries 1..listed as the project's file layer finds them (0 for a file
// it cannot find), by entry - 1.
std::vector<int64_t> ListedFileSizes(const Analysis& analysis, int32_t listed);

class ParallelScan {
 public:
  // Starts scanning Files entries 1..listed, as they stand now, on `threads` workers.
  ParallelScan(Analysis& analysis, int32_t listed, int threads, std::vector<int64_t> sizes);
  ~ParallelScan();

  // Merges the next file, which must be fileIdx; *read as ScanFile returns. False when the
  // user stopped the run (the file is not merged then).
  bool MergeNext(int32_t fileIdx, bool* read);

 private:
  struct State;
  std::unique_ptr<State> state_;
};

}  // namespace vexilo
