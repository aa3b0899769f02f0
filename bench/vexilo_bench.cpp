// vexilo-bench: times the steps of analysing one project (phase 1, phase 2, the whole run,
// saving and reopening the analysis file) against a raw read of its sources and wc -w.
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "bench/bench_support.h"
#include "engine/analysis.h"
#include "engine/analysis_driver.h"
#include "engine/phase2/dead_code.h"
#include "engine/phase2/reference_analysis.h"
#include "engine/project_file.h"
#include "persist/analysis_file_reader.h"
#include "persist/analysis_file_writer.h"
#include "platform/host_files.h"

extern char** environ;

namespace {

using vexilo::bench::BestOf;
using vexilo::bench::Clock;
using vexilo::bench::Seconds;

constexpr const char* kProgram = "vexilo-bench";

constexpr const char* kUsage =
    "Usage: vexilo-bench [--size medium|max|identifiers-heavy | --identifiers-heavy |\n"
    "                    --project PATH.MAK] [--work DIR] [--repeat K]\n"
    "\n"
    "Generates a project of the named size into DIR (default /tmp/vexilo-bench-SIZE) unless\n"
    "--project is given, then times a raw read of its sources, phase 1, phase 2 with dead\n"
    "code, a whole analysis, saving the analysis file and reopening from it. Each step runs\n"
    "K times (default 1) and the best time is shown. Saving writes PROJECT.anl beside the\n"
    "project file, replacing one that is there.\n";

// The files the project file lists (resource files beside forms included), as the engine
// resolves them.
std::vector<std::string> ListedFiles(const vexilo::platform::HostFiles& files,
                                     const std::string& mak) {
  vexilo::SilentHost host;
  vexilo::Analysis analysis(host, files);
  std::vector<std::string> paths;
  if (!vexilo::ReadMakFile(analysis, mak)) return paths;
  for (int32_t i = 1; i <= analysis.NumFiles; ++i)
    if (files.IsRegularFile(analysis.Files[i].Path))
      paths.push_back(files.Resolve(analysis.Files[i].Path));
  return paths;
}

int64_t ReadAll(const vexilo::platform::HostFiles& files, const std::vector<std::string>& paths) {
  int64_t bytes = 0;
  std::string contents, error;
  for (const std::string& path : paths)
    if (files.ReadFile(path, &contents, &error)) bytes += static_cast<int64_t>(contents.size());
  return bytes;
}

// Seconds of a program run over the files (its words, then every path), its output
// discarded; negative when it cannot be run or fails.
double TimeProgramOver(const std::vector<std::string>& words,
                       const std::vector<std::string>& paths) {
  std::vector<std::string> copies(words);
  copies.insert(copies.end(), paths.begin(), paths.end());
  std::vector<char*> argv;
  for (std::string& word : copies) argv.push_back(word.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  const Clock::time_point start = Clock::now();
  pid_t pid = 0;
  const int spawned = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0) return -1;
  int status = 0;
  if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return -1;
  return Seconds(start, Clock::now());
}

double TimeWordCount(const std::vector<std::string>& paths) {
  return TimeProgramOver({"wc", "-w"}, paths);
}

// universal-ctags' Basic parser, which lists declarations only: the fastest tool a user might
// run instead.
double TimeCtags(const std::vector<std::string>& paths) {
  return TimeProgramOver(
      {"ctags", "--languages=Basic", "--langmap=Basic:+.BAS.FRM", "-f", "/dev/null"}, paths);
}

int CountUnchanged(const vexilo::Analysis& a) {
  int n = 0;
  for (int32_t i = 1; i <= a.NumFiles; ++i) n += a.Files[i].Unchanged;
  return n;
}

// One run over one project: the files, the timings so far and what the runs reported.
class Bench {
 public:
  Bench(const std::string& mak, std::vector<std::string> paths, int repeat)
      : files_(vexilo::platform::HostEnvironment::FromProcess()),
        mak_(mak),
        paths_(std::move(paths)),
        repeat_(repeat) {}

  void Run() {
    bytes_ = ReadAll(files_, paths_);  // also warms the page cache
    Add("(a) raw read of the sources (floor)", [&] {
      const Clock::time_point start = Clock::now();
      ReadAll(files_, paths_);
      return Seconds(start, Clock::now());
    });
    TimePhases();
    TimeWholeAndSave();
    Add("(f) reopen from the .anl", [&] {
      vexilo::Analysis a(host_, files_);
      const Clock::time_point start = Clock::now();
      Check(vexilo::OpenProject(a, anl_, vexilo::persist::OpenSavedAnalysis));
      const double seconds = Seconds(start, Clock::now());
      reused_ = CountUnchanged(a);
      reopenedProcs_ = a.NumProcs;
      return seconds;
    });
    wc_ = BestOf(repeat_, [&] { return TimeWordCount(paths_); });
    ctags_ = BestOf(repeat_, [&] { return TimeCtags(paths_); });
  }

  bool Print() const;

 private:
  struct Row {
    const char* label;
    double seconds;
    double peakMb = -1;  // none for a row measured outside the process
  };

  // Each step's own peak: the high-water mark starts again before it (where the kernel
  // allows; else the row shows the process's peak so far).
  void Add(const char* label, const std::function<double()>& step) {
    vexilo::bench::ResetPeakRss();
    const double seconds = BestOf(repeat_, step);
    rows_.push_back({label, seconds, vexilo::bench::PeakRssMb()});
  }
  void Check(vexilo::OpenResult result) { completed_ &= result == vexilo::OpenResult::Completed; }

  // (b) and (c) on one fresh Analysis per repetition: (c) times the calls the driver's phase 2
  // makes, on the tables (b) left; the driver adds only progress reports, which a silent host
  // ignores.
  void TimePhases() {
    double phaseTwo = 1e300;
    Add("(b) phase 1 + completion", [&] {
      vexilo::Analysis a(host_, files_);
      const Clock::time_point start = Clock::now();
      a.ProjectPath = mak_;
      vexilo::ReadMakFile(a, mak_);
      Check(vexilo::Analyze(a, nullptr, vexilo::RunDepth::PhaseOne));
      const Clock::time_point phaseOneEnd = Clock::now();
      vexilo::LoadPhaseTwoTables(a);
      vexilo::ByteProgress progress;
      for (int32_t i = 1; i <= a.NumFiles; ++i) vexilo::AnalyzeFileRefs(a, i, progress);
      vexilo::MarkAlive(a);
      phaseTwo = std::min(phaseTwo, Seconds(phaseOneEnd, Clock::now()));
      return Seconds(start, phaseOneEnd);
    });
    rows_.push_back({"(c) phase 2 + dead code", phaseTwo, rows_.back().peakMb});
  }

  // (d) and (e): the analysis of the last run of (d) is the one saved.
  void TimeWholeAndSave() {
    std::unique_ptr<vexilo::bench::ConsoleRun> whole;
    Add("(d) analyze (OpenProject, as vexilo-cli)", [&] {
      whole.reset();  // one analysis in memory at a time
      whole = vexilo::bench::RunConsoleAnalysis(files_, mak_);
      Check(whole->result);
      return whole->seconds;
    });
    procs_ = whole->analysis.NumProcs;
    lines_ = whole->analysis.TotalLines;
    anl_ = vexilo::persist::AnalysisFilePath(whole->analysis);
    Add("(e) save (.anl)", [&] {
      const Clock::time_point start = Clock::now();
      std::string error;
      saved_ &= files_.WriteFileReplacing(
          anl_, vexilo::persist::FormatAnalysisFile(whole->analysis), &error);
      return Seconds(start, Clock::now());
    });
  }

  void PrintRow(const Row& row) const {
    const double floor = rows_[0].seconds;
    std::printf("%-44s %9.4f %10.1f %9.1f", row.label, row.seconds,
                row.seconds > 0 ? bytes_ / 1e6 / row.seconds : 0.0,
                floor > 0 ? row.seconds / floor : 0.0);
    if (row.peakMb >= 0)
      std::printf(" %9.1f %8.1f", row.peakMb, bytes_ > 0 ? row.peakMb / (bytes_ / 1e6) : 0.0);
    std::printf("\n");
  }

  vexilo::platform::HostFiles files_;
  vexilo::SilentHost host_;
  std::string mak_, anl_;
  std::vector<std::string> paths_;
  int repeat_;
  std::vector<Row> rows_;
  int64_t bytes_ = 0, lines_ = 0;
  int32_t procs_ = 0, reopenedProcs_ = 0;
  int reused_ = 0;
  double wc_ = -1;
  double ctags_ = -1;
  bool completed_ = true, saved_ = true;
};

bool Bench::Print() const {
  const double peakMb = vexilo::bench::PeakRssMb();
  const double sourceMb = bytes_ / 1e6;
  std::printf("\nProject %s\n", mak_.c_str());
  std::printf(
      "%zu files read, %lld bytes, %lld lines, %d procedure records (DLL ones included); %u cores; "
      "best of %d\n\n",
      paths_.size(), static_cast<long long>(bytes_), static_cast<long long>(lines_), procs_,
      std::thread::hardware_concurrency(), repeat_);
  std::printf("%-44s %9s %10s %9s %9s %8s\n", "Step", "seconds", "MB/s", "x floor", "peak MB",
              "x source");
  for (const Row& row : rows_) PrintRow(row);
  if (wc_ >= 0) PrintRow({"wc -w over the same files", wc_});
  if (ctags_ >= 0) PrintRow({"universal-ctags, Basic, same files", ctags_});
  double largest = peakMb;
  for (const Row& row : rows_) largest = std::max(largest, row.peakMb);
  std::printf("\nLargest peak of a step (VmHWM) %.1f MB, source %.2f MB: peak/source %.1f\n",
              largest, sourceMb, largest / (sourceMb > 0 ? sourceMb : 1));
  if (wc_ > 0)
    std::printf("(d) / wc -w  %.1f\n", rows_[3].seconds / wc_);
  else
    std::printf("wc -w could not be run\n");
  if (ctags_ > 0)
    std::printf("(d) / ctags  %.1f\n", rows_[3].seconds / ctags_);
  else
    std::printf("ctags (universal-ctags) could not be run\n");
  std::printf("(d) / (f)    %.1f   (reopen reused %d of the files)\n",
              rows_[3].seconds / rows_[5].seconds, reused_);
  std::printf("MB = 10^6 bytes; page cache warm (the sources were read once before timing).\n");
  if (!completed_) std::printf("WARNING: an analysis run did not complete\n");
  if (!saved_) std::printf("WARNING: the analysis file could not be written\n");
  if (reopenedProcs_ != procs_)
    std::printf("WARNING: reopening gave %d procedures, the analysis %d\n", reopenedProcs_, procs_);
  return completed_ && saved_;
}

}  // namespace

int main(int argc, char** argv) {
  vexilo::bench::BenchOptions options;
  std::string mak;
  if (!vexilo::bench::ParseBenchArgs(argc, argv, kProgram, kUsage, &options) ||
      !vexilo::bench::PrepareProject(kProgram, options, &mak))
    return 2;
  const vexilo::platform::HostFiles files(vexilo::platform::HostEnvironment::FromProcess());
  if (!files.IsRegularFile(mak)) {
    vexilo::bench::Fail(kProgram, "cannot read the project file " + mak);
    return 1;
  }
  std::vector<std::string> paths = ListedFiles(files, mak);
  if (paths.empty()) {
    vexilo::bench::Fail(kProgram, "no readable file listed in " + mak);
    return 1;
  }
  Bench bench(mak, std::move(paths), options.repeat);
  bench.Run();
  return bench.Print() ? 0 : 1;
}
