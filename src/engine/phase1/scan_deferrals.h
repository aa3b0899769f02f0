// What phase 1 of a file takes from the files before it: whether a ReDim names an identifier
// that is visible there (a global of an earlier file), and whether an earlier file declared
// the same public DLL procedure, together with the Files entry of the library a Declare names.
// A file scanned apart from the others, into tables of its own on a worker thread, leaves
// these questions to the merge, which answers them in file order as a scan on the project's
// tables would.
#pragma once

#include <atomic>
#include <cstdint>
#include <vector>

namespace vexilo {

struct ScanDeferrals {
  // LocalNames entries of ReDim names that no identifier of the file itself declares: kept at
  // the merge only when no identifier of that name is visible then.
  std::vector<int32_t> redimLocals;
  // Every Declares entry of the scan still has its library and its duplicate test to come.
  // Set by the run; the scan gives up its file at the next line once it is true.
  const std::atomic<bool>* stop = nullptr;

  bool Stopped() const { return stop != nullptr && stop->load(std::memory_order_relaxed); }
};

}  // namespace vexilo
