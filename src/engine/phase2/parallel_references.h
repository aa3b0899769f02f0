// Phase 2 on worker threads: the files to read again are read in parallel against the
// phase-1 tables, which stay as they are meanwhile; the caller's thread applies each file's
// findings in file order, moves the progress, yields and tests the stop request.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/phase2/reference_analysis.h"

namespace vexilo {

namespace platform {
class HostFiles;
}

class Analysis;

class ParallelReferences {
 public:
  // Starts reading `files` (in the order they will be applied) on `threads` workers, each
  // with a copy of the file layer given.
  ParallelReferences(Analysis& analysis, std::vector<int32_t> files, int threads,
                     const platform::HostFiles& fileLayer);
  ~ParallelReferences();

  // Applies the findings of the next file of the list, which must be fileIdx. False when
  // the user stopped the run (the file is not applied then).
  bool ApplyNext(int32_t fileIdx, ByteProgress& progress);

 private:
  struct State;
  std::unique_ptr<State> state_;
};

}  // namespace vexilo
