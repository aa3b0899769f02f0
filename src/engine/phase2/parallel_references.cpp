// Reading files for phase 2 on worker threads, applying them in file order.
#include "engine/phase2/parallel_references.h"

#include <atomic>

#include "engine/analysis.h"
#include "engine/ordered_jobs.h"
#include "platform/host_files.h"

namespace vexilo {
namespace {

// A worker tests only the flag the caller's thread sets.
class WorkerReading : public ReadingControl {
 public:
  explicit WorkerReading(const std::atomic<bool>& stop) : stop_(stop) {}
  bool StopRequested() override { return stop_.load(std::memory_order_relaxed); }

 private:
  const std::atomic<bool>& stop_;
};

// Files in flight per worker: enough to keep every worker busy while the caller applies.
constexpr int kFilesAheadPerThread = 2;

}  // namespace

struct ParallelReferences::State {
  State(Analysis& a, std::vector<int32_t> list, int threads, const platform::HostFiles& fileLayer)
      : analysis(a),
        files(std::move(list)),
        results(static_cast<std::size_t>(threads * kFilesAheadPerThread)),
        workerFiles(static_cast<std::size_t>(threads), fileLayer),
        marks(static_cast<std::size_t>(threads)) {
    for (ReferenceMarks& m : marks) m.Fit(a);
    jobs = std::make_unique<OrderedJobs>(
        threads, static_cast<int>(results.size()), static_cast<int>(files.size()),
        [this](int job, int worker, int slot) { Read(job, worker, slot); });
    jobs->Start();
  }

  void Read(int job, int worker, int slot) {
    WorkerReading control(jobs->stopping());
    const Analysis& tables = analysis;  // read only, while the caller's thread applies
    ReadFileReferences(tables, workerFiles[worker], files[job], marks[worker], control,
                       &results[slot]);
  }

  Analysis& analysis;
  std::vector<int32_t> files;
  std::vector<FileReferences> results;  // by slot
  // The file layer caches what it found on disk, so each worker has a copy of its own.
  std::vector<platform::HostFiles> workerFiles;
  std::vector<ReferenceMarks> marks;  // by worker
  std::unique_ptr<OrderedJobs> jobs;
  int next = 0;
};

ParallelReferences::ParallelReferences(Analysis& analysis, std::vector<int32_t> files, int threads,
                                       const platform::HostFiles& fileLayer)
    : state_(std::make_unique<State>(analysis, std::move(files), threads, fileLayer)) {}

ParallelReferences::~ParallelReferences() = default;

bool ParallelReferences::ApplyNext(int32_t fileIdx, ByteProgress& progress) {
  State& s = *state_;
  Analysis& a = s.analysis;
  EngineHost& host = a.host();
  const int job = s.next++;
  if (job >= static_cast<int>(s.files.size()) || s.files[job] != fileIdx) return false;
  const int slot = s.jobs->Take(job, [&host] {
    host.YieldWhileWaiting();
    return !host.StopRequested();
  });
  // A run on one thread tests the stop request before the file's first line.
  if (slot < 0 || host.StopRequested()) return false;
  const FileReferences& refs = s.results[slot];
  ApplyFileReferences(a, refs);
  if (refs.read) {
    progress.finished += refs.length;
    host.SetProgress(progress.finished, a.TotalBytes);
    host.Yield();
  }
  s.jobs->Release(job);
  return true;
}

}  // namespace vexilo
