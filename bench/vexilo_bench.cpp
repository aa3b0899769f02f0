// vexilo-bench: times the steps of analysing one project (phase 1, phase 2, the whole run,
// saving and reopening the analysis file) against a raw read of its sources and wc -w.
#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "bench/bench_support.h"
#include "bench/project_generator.h"
#include "engine/analysis.h"
#include "engine/analysis_driver.h"
#include "engine/project_file.h"
#include "persist/analysis_file_reader.h"
#include "persist/analysis_file_writer.h"
#include "platform/host_files.h"
#include "platform/thread_stacks.h"

extern char** environ;

namespace {

using vexilo::bench::BestOf;
using vexilo::bench::Clock;
using vexilo::bench::Median;
using vexilo::bench::Seconds;

constexpr const char* kProgram = "vexilo-bench";

constexpr const char* kUsage =
    "Usage: vexilo-bench [--size medium|max|identifiers-heavy | --identifiers-heavy |\n"
    "                    --project PATH.MAK] [--work DIR] [--repeat K] [--no-scaling]\n"
    "\n"
    "Generates a project of the named size into DIR (default /tmp/vexilo-bench-SIZE) unless\n"
    "--project is given, then times, on one core (--jobs 1) and on all cores, a raw read of\n"
    "its sources, phase 1, phase 2 with dead code, a whole analysis, saving the analysis file,\n"
    "reopening from it unchanged and with one file changed; then wc -w and universal-ctags\n"
    "over the same files. With --size max it ends with the whole analysis against wc -w at\n"
    "1, 5, 20 and 50 MB (projects generated into DIR-scale-MB; medians of at least 9 rounds,\n"
    "one-core runs taking turns with wc -w), unless --no-scaling. Each step runs once\n"
    "untimed, then K times (default 3), and the best time is shown; the ratios but (d)/(g)\n"
    "are medians of at least 9 rounds running wc -w, (d), (f) and ctags in turn. Saving writes\n"
    "PROJECT.anl beside the project file, replacing one that is there.\n";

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

// The rounds whose ratios are shown: a slow spell of a shared machine lasts seconds and
// slows every program alike, so what is compared runs in turn, round after round, and each
// ratio is the median of the rounds' own.
constexpr int kRatioRounds = 9;

int CountUnchanged(const vexilo::Analysis& a) {
  int n = 0;
  for (int32_t i = 1; i <= a.NumFiles; ++i) n += a.Files[i].Unchanged;
  return n;
}

int Cores() {
  return static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
}

// Moves a file's modification time on by a second for as long as it lives, so that a reopened
// analysis file finds that one file changed.
class TouchedFile {
 public:
  explicit TouchedFile(const std::string& path) : path_(path) {
    struct stat st {};
    touched_ = ::stat(path.c_str(), &st) == 0;
    if (!touched_) return;
    saved_[0] = st.st_atim;
    saved_[1] = st.st_mtim;
    timespec later[2] = {st.st_atim, st.st_mtim};
    later[1].tv_sec += 1;
    touched_ = ::utimensat(AT_FDCWD, path.c_str(), later, 0) == 0;
  }
  ~TouchedFile() {
    if (touched_) ::utimensat(AT_FDCWD, path_.c_str(), saved_, 0);
  }
  TouchedFile(const TouchedFile&) = delete;
  TouchedFile& operator=(const TouchedFile&) = delete;

 private:
  std::string path_;
  timespec saved_[2] = {};
  bool touched_ = false;
};

struct Row {
  const char* label;
  double seconds;
  double peakMb = -1;  // none for a row measured outside the process
};

// The steps of one project on a given number of threads.
class Bench {
 public:
  Bench(const vexilo::platform::HostFiles& files, const std::string& mak,
        const std::vector<std::string>& paths, int repeat, int jobs)
      : files_(files), mak_(mak), paths_(paths), repeat_(repeat), jobs_(jobs) {}

  void Run() {
    Add("(a) raw read of the sources (floor)", [&] {
      const Clock::time_point start = Clock::now();
      ReadAll(files_, paths_);
      return Seconds(start, Clock::now());
    });
    TimePhases();
    TimeWholeAndSave();
    Add("(f) reopen from the .anl, unchanged", [&] { return Reopen(&reused_); });
    int reusedAfterChange = 0;
    Add("(g) reopen, one file changed", [&] {
      TouchedFile touched(ChangedFile());
      return Reopen(&reusedAfterChange);
    });
    reusedAfterChange_ = reusedAfterChange;
  }

  // Rounds of wc -w, (d), (f) and ctags in turn, for the ratios: what is compared with (d)
  // runs next to it, wc -w and (f) the closest. (d)/(g) stays the ratio of the best times.
  void CompareInRounds(int rounds, const std::function<double()>& wc,
                       const std::function<double()>& ctags) {
    for (int k = 0; k < rounds; ++k) {
      const double words = wc();
      const double whole = Whole();
      int reused = 0;
      const double reopened = Reopen(&reused);
      const double tags = ctags();
      toReopen_.push_back(whole / reopened);
      if (words > 0) toWc_.push_back(whole / words);
      if (tags > 0) toCtags_.push_back(whole / tags);
    }
  }

  const std::vector<Row>& rows() const { return rows_; }
  double Analyze() const { return rows_[3].seconds; }
  double Largest() const {
    double largest = 0;
    for (const Row& row : rows_) largest = std::max(largest, row.peakMb);
    return largest;
  }
  int jobs() const { return jobs_; }
  int64_t lines() const { return lines_; }
  int32_t procs() const { return procs_; }
  // The warnings of the runs; empty when every run completed and agreed.
  std::string Problems() const;
  void PrintRatios(double wc, double ctags, double sourceMb) const;

 private:
  // Each step's own peak: the high-water mark starts again before it (where the kernel
  // allows; else the row shows the process's peak so far). A first run, untimed, warms the
  // step as (b) warms (d): the first run of a kind in the process pays for pages the later
  // ones find ready (the analysis file's buffer alone costs a first reopen about 10 ms here).
  void Add(const char* label, const std::function<double()>& step) {
    vexilo::bench::ResetPeakRss();
    step();
    const double seconds = BestOf(repeat_, step);
    rows_.push_back({label, seconds, vexilo::bench::PeakRssMb()});
  }
  void Check(vexilo::OpenResult result) { completed_ &= result == vexilo::OpenResult::Completed; }

  // The first Basic module among the listed files, else the first file.
  std::string ChangedFile() const {
    for (const std::string& path : paths_)
      if (path.size() > 4 && (path.ends_with(".BAS") || path.ends_with(".bas"))) return path;
    return paths_.front();
  }

  double Whole() {
    const auto run = vexilo::bench::RunConsoleAnalysis(files_, mak_, jobs_);
    Check(run->result);
    return run->seconds;
  }

  double Reopen(int* reused) {
    auto run = vexilo::bench::RunConsoleAnalysis(files_, anl_, jobs_);
    Check(run->result);
    *reused = CountUnchanged(run->analysis);
    if (run->analysis.NumProcs != procs_) reopenedProcs_ = run->analysis.NumProcs;
    return run->seconds;
  }

  // (b) and (c) on one fresh Analysis per repetition, as the driver runs them.
  void TimePhases() {
    double phaseTwo = 1e300;
    Add("(b) phase 1 + completion", [&] {
      vexilo::Analysis a(host_, files_);
      a.Jobs = jobs_;
      const Clock::time_point start = Clock::now();
      a.ProjectPath = mak_;
      vexilo::ReadMakFile(a, mak_);
      Check(vexilo::Analyze(a, nullptr, vexilo::RunDepth::PhaseOne));
      const Clock::time_point phaseOneEnd = Clock::now();
      Check(vexilo::AnalyzePhaseTwo(a));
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
      whole = vexilo::bench::RunConsoleAnalysis(files_, mak_, jobs_);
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

  const vexilo::platform::HostFiles& files_;
  vexilo::SilentHost host_;
  std::string mak_, anl_;
  const std::vector<std::string>& paths_;
  int repeat_;
  int jobs_;
  // (d) against the others, round by round.
  std::vector<double> toWc_, toCtags_, toReopen_;
  std::vector<Row> rows_;
  int64_t lines_ = 0;
  int32_t procs_ = 0, reopenedProcs_ = -1;
  int reused_ = 0, reusedAfterChange_ = 0;
  bool completed_ = true, saved_ = true;
};

std::string Bench::Problems() const {
  std::string problems;
  if (!completed_) problems += "WARNING: an analysis run did not complete\n";
  if (!saved_) problems += "WARNING: the analysis file could not be written\n";
  if (reopenedProcs_ >= 0)
    problems += "WARNING: reopening gave " + std::to_string(reopenedProcs_) +
                " procedures, the analysis " + std::to_string(procs_) + "\n";
  return problems;
}

void Bench::PrintRatios(double wc, double ctags, double sourceMb) const {
  const double largest = Largest();
  std::printf("Largest peak of a step (VmHWM) %.1f MB, source %.2f MB: peak/source %.1f\n", largest,
              sourceMb, largest / (sourceMb > 0 ? sourceMb : 1));
  // The rounds' median, else the ratio of the best times.
  const auto ratio = [&](const std::vector<double>& rounds, double best) {
    return !rounds.empty() ? Median(rounds) : best > 0 ? Analyze() / best : 0.0;
  };
  if (wc > 0)
    std::printf("(d) / wc -w  %.2f\n", ratio(toWc_, wc));
  else
    std::printf("wc -w could not be run\n");
  if (ctags > 0)
    std::printf("(d) / ctags  %.2f\n", ratio(toCtags_, ctags));
  else
    std::printf("ctags (universal-ctags) could not be run\n");
  std::printf("(d) / (f)    %.1f   (reopen reused %d of the files)\n",
              ratio(toReopen_, rows_[5].seconds), reused_);
  std::printf("(d) / (g)    %.1f   (reopen after one change reused %d of the files)\n",
              Analyze() / rows_[6].seconds, reusedAfterChange_);
  if (!toReopen_.empty())
    std::printf(
        "(the ratios but (d)/(g) are medians over %zu rounds, each running wc -w, (d), (f) and "
        "ctags in turn)\n",
        toReopen_.size());
}

void PrintRow(const Row& row, double floor, int64_t bytes) {
  std::printf("%-44s %9.4f %10.1f %9.1f", row.label, row.seconds,
              row.seconds > 0 ? bytes / 1e6 / row.seconds : 0.0,
              floor > 0 ? row.seconds / floor : 0.0);
  if (row.peakMb >= 0)
    std::printf(" %9.1f %8.1f", row.peakMb, bytes > 0 ? row.peakMb / (bytes / 1e6) : 0.0);
  std::printf("\n");
}

void PrintTable(const Bench& bench, double wc, double ctags, int64_t bytes) {
  if (bench.jobs() == 1)
    std::printf("\nOne core (--jobs 1)\n\n");
  else
    std::printf("\nAll cores (the default: up to one thread per core, %d here)\n\n", Cores());
  std::printf("%-44s %9s %10s %9s %9s %8s\n", "Step", "seconds", "MB/s", "x floor", "peak MB",
              "x source");
  const double floor = bench.rows()[0].seconds;
  for (const Row& row : bench.rows()) PrintRow(row, floor, bytes);
  if (wc >= 0) PrintRow({"wc -w over the same files", wc}, floor, bytes);
  if (ctags >= 0) PrintRow({"universal-ctags, Basic, same files", ctags}, floor, bytes);
  std::printf("\n");
  bench.PrintRatios(wc, ctags, bytes / 1e6);
}

// The whole analysis against wc -w at a few sizes of the max project's kind: the ratio should
// not grow with the size. A run of the small sizes is over in milliseconds while a slow spell
// of a shared machine lasts seconds, and it slows both programs: so each size's one-core runs
// and wc -w take turns for at least kRatioRounds rounds and kScalingSeconds, and the ratio
// shown is the median of the rounds' own ratios (the times shown are the medians too).
constexpr double kScalingSeconds = 3.0;

void PrintScaling(const vexilo::platform::HostFiles& files, const std::string& work,
                  int minRounds) {
  const int rounds = std::max(minRounds, kRatioRounds);
  std::printf(
      "\nScaling (the max project's kind at each size; (d) on one core and on all; medians of at "
      "least %d rounds over %.0f s)\n\n",
      rounds, kScalingSeconds);
  std::printf("%8s %6s %10s %10s %10s %9s %9s\n", "MB", "files", "1 core s", "all s", "wc -w s",
              "1 core/wc", "all/wc");
  for (const int mb : {1, 5, 20, 50}) {
    vexilo::bench::GenOptions gen;
    gen.files = std::clamp(250 * mb / 50, 10, 250);
    gen.lines = 1300000LL * mb / 50;
    gen.outDir = work + "-scale-" + std::to_string(mb);
    vexilo::bench::GenResult result;
    std::string error;
    if (!vexilo::bench::GenerateProject(gen, &result, &error)) {
      vexilo::bench::Fail(kProgram, error);
      return;
    }
    const std::vector<std::string> paths = ListedFiles(files, result.makPath);
    const int64_t bytes = ReadAll(files, paths);
    const auto whole = [&](int jobs) {
      return vexilo::bench::RunConsoleAnalysis(files, result.makPath, jobs)->seconds;
    };
    // All cores first and apart: a one-core run just after one finds the memory it left cold.
    std::vector<double> all, one, wc, oneToWc;
    for (int k = 0; k < rounds; ++k) all.push_back(whole(0));
    const Clock::time_point start = Clock::now();
    for (int k = 0; k < rounds || Seconds(start, Clock::now()) < kScalingSeconds; ++k) {
      one.push_back(whole(1));
      wc.push_back(TimeWordCount(paths));
      if (wc.back() <= 0) break;  // wc -w could not be run
      oneToWc.push_back(one.back() / wc.back());
    }
    const double wcMedian = Median(wc);
    std::printf("%8.2f %6d %10.4f %10.4f %10.4f %9.2f %9.2f\n", bytes / 1e6, gen.files, Median(one),
                Median(all), wcMedian, Median(oneToWc),
                wcMedian > 0 ? Median(all) / wcMedian : 0.0);
  }
}

}  // namespace

int main(int argc, char** argv) {
  // As the programs measured set it.
  vexilo::platform::SetDefaultThreadStack(vexilo::platform::kWorkerThreadStack);
  vexilo::bench::BenchOptions options;
  // Three runs of each step by default: one run of a step is tens of milliseconds, so on a
  // shared machine the best of three is what the step costs rather than what a burst made it.
  options.repeat = 3;
  bool scaling = true;
  std::string mak;
  const auto flag = [&](const std::string& arg) {
    if (arg != "--no-scaling") return false;
    scaling = false;
    return true;
  };
  if (!vexilo::bench::ParseBenchArgs(argc, argv, kProgram, kUsage, &options, flag) ||
      !vexilo::bench::PrepareProject(kProgram, options, &mak))
    return 2;
  const vexilo::platform::HostFiles files(vexilo::platform::HostEnvironment::FromProcess());
  if (!files.IsRegularFile(mak)) {
    vexilo::bench::Fail(kProgram, "cannot read the project file " + mak);
    return 1;
  }
  const std::vector<std::string> paths = ListedFiles(files, mak);
  if (paths.empty()) {
    vexilo::bench::Fail(kProgram, "no readable file listed in " + mak);
    return 1;
  }
  const int64_t bytes = ReadAll(files, paths);  // also warms the page cache
  // wc -w and ctags are timed in the rounds of each table; the best of all is shown.
  double wc = 1e300, ctags = 1e300;
  // Each run's own time, the best kept; -1 where the program could not be run.
  const auto timeWc = [&] {
    const double seconds = TimeWordCount(paths);
    wc = std::min(wc, seconds);
    return seconds;
  };
  const auto timeCtags = [&] {
    const double seconds = TimeCtags(paths);
    ctags = std::min(ctags, seconds);
    return seconds;
  };
  std::vector<std::unique_ptr<Bench>> benches;
  // All cores as a run takes them by default (jobs 0), which starts fewer threads for a
  // small project.
  for (const int jobs : {1, 0}) {
    benches.push_back(std::make_unique<Bench>(files, mak, paths, options.repeat, jobs));
    benches.back()->Run();
    benches.back()->CompareInRounds(std::max(options.repeat, kRatioRounds), timeWc, timeCtags);
    if (Cores() == 1) break;
  }

  std::printf("\nProject %s\n", mak.c_str());
  std::printf(
      "%zu files read, %lld bytes, %lld lines, %d procedure records (DLL ones included); %d cores; "
      "best of %d\n",
      paths.size(), static_cast<long long>(bytes), static_cast<long long>(benches[0]->lines()),
      benches[0]->procs(), Cores(), options.repeat);
  std::string problems;
  for (const auto& bench : benches) {
    PrintTable(*bench, wc, ctags, bytes);
    problems += bench->Problems();
  }
  if (benches.size() > 1)
    std::printf("\nAll cores against one core: (d) %.1f times faster\n",
                benches[0]->Analyze() / benches[1]->Analyze());
  std::printf("MB = 10^6 bytes; page cache warm (the sources were read once before timing).\n");
  if (scaling && options.project.empty() && options.size == "max")
    PrintScaling(files, options.work.empty() ? "/tmp/vexilo-bench-max" : options.work,
                 options.repeat);
  std::fputs(problems.c_str(), stdout);
  return problems.empty() ? 0 : 1;
}
