// Scanning files for phase 1 on worker threads, merging them in file order.
#include "engine/phase1/parallel_scan.h"

#include <vector>

#include "engine/analysis.h"
#include "engine/ordered_jobs.h"
#include "engine/phase1/scanned_file.h"
#include "engine/phase1/source_scanner.h"
#include "platform/host_files.h"

namespace vexilo {
namespace {

// Files in flight per worker: enough to keep every worker busy while the caller merges.
constexpr int kFilesAheadPerThread = 2;
// The source bytes scanned and not yet merged, at most: a file's own tables take a few times
// its size until they are merged, and the project's tables hold the same records after it.
constexpr int64_t kBytesInFlight = 4 << 20;
// A file this big is scanned on the caller's thread in its turn, into the project's tables:
// tables of its own would double what it takes, and its merge would do much of its work again.
constexpr int64_t kScannedInTurn = 1 << 20;

}  // namespace

std::vector<int64_t> ListedFileSizes(const Analysis& a, int32_t listed) {
  std::vector<int64_t> sizes(static_cast<std::size_t>(listed), 0);
  for (int32_t i = 1; i <= listed; ++i) {
    platform::FileStat stat;
    if (a.files().Stat(a.Files[static_cast<std::size_t>(i)].Path, &stat))
      sizes[static_cast<std::size_t>(i - 1)] = stat.size;
  }
  return sizes;
}

struct ParallelScan::State {
  State(Analysis& a, int32_t count, int threads, std::vector<int64_t> sizes)
      : analysis(a),
        numFiles(a.NumFiles),
        listed(a.Files.begin(), a.Files.begin() + count + 1),
        files(a.files()) {
    int64_t bytes = 0;
    for (const int64_t size : sizes) bytes += size;
    a.ReserveRecordRoom(bytes);
    for (int64_t& size : sizes) {
      inTurn.push_back(size >= kScannedInTurn);
      if (inTurn.back()) size = 0;  // holds nothing in flight
    }
    const int window = threads * kFilesAheadPerThread;
    slots.resize(static_cast<std::size_t>(window));
    jobs = std::make_unique<OrderedJobs>(threads, window, count, [this](int job, int, int slot) {
      const int32_t fileIdx = job + 1;
      if (inTurn[static_cast<std::size_t>(job)]) return;
      // Made by the first job of the slot, on its worker: the caller has merging to do.
      std::unique_ptr<ScannedFile>& scanned = slots[static_cast<std::size_t>(slot)];
      if (!scanned) scanned = std::make_unique<ScannedFile>(files);
      scanned->Scan(fileIdx, listed[static_cast<std::size_t>(fileIdx)], numFiles,
                    &jobs->stopping());
    });
    jobs->LimitWeight(std::move(sizes), kBytesInFlight);
    jobs->Start();
  }

  Analysis& analysis;
  const int32_t numFiles;
  // The entries as the project file gave them: workers never read the tables being merged.
  const std::vector<FileRecord> listed;
  // The project's file layer as it stood: the workers copy it, and it never changes.
  const platform::HostFiles files;
  std::vector<char> inTurn;  // by job: scanned by the caller
  std::vector<std::unique_ptr<ScannedFile>> slots;
  std::unique_ptr<OrderedJobs> jobs;
};

ParallelScan::ParallelScan(Analysis& analysis, int32_t listed, int threads,
                           std::vector<int64_t> sizes)
    : state_(std::make_unique<State>(analysis, listed, threads, std::move(sizes))) {}

ParallelScan::~ParallelScan() = default;

bool ParallelScan::MergeNext(int32_t fileIdx, bool* read) {
  State& s = *state_;
  EngineHost& host = s.analysis.host();
  const int slot = s.jobs->Take(fileIdx - 1, [&host] {
    host.YieldWhileWaiting();
    return !host.StopRequested();
  });
  if (slot < 0) return false;
  if (s.inTurn[static_cast<std::size_t>(fileIdx - 1)]) {
    *read = ScanFile(s.analysis, fileIdx);
  } else {
    ScannedFile& scanned = *s.slots[static_cast<std::size_t>(slot)];
    *read = scanned.MergeInto(s.analysis);
    scanned.Release();
  }
  s.jobs->Release(fileIdx - 1);
  return true;
}

}  // namespace vexilo
