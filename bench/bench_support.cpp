// Options, project preparation, timing and the console run shared by the benchmark programs.
#include "bench/bench_support.h"

#include <malloc.h>
#include <sys/resource.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "bench/project_generator.h"
#include "persist/analysis_file_reader.h"

namespace vexilo::bench {

// Turns a benchmark command line into a project to run on, analyses it and measures time and
// memory. ParseBenchArgs fills the options, PrepareProject turns them into a project path, and
// RunConsoleAnalysis opens such a path and keeps the outcome with its time. Problems go through
// Fail, whose false the callers pass on. The memory figures are read from the kernel's /proc files
// and cover the whole process, not one run.
double Seconds(Clock::time_point from, Clock::time_point to) {
  return std::chrono::duration<double>(to - from).count();
}

// The first run stands outside the loop, so a repeat of 0 or less still measures once.
double BestOf(int repeat, const std::function<double()>& step) {
  double best = step();
  for (int k = 1; k < repeat; ++k) best = std::min(best, step());
  return best;
}

double Median(std::vector<double> values) {
  if (values.empty()) return 0;
  // Sorts its own copy. For 4, 1, 3, 2 the order becomes 1, 2, 3, 4, mid is 2, and the mean of 2
  // and 3 gives 2.5.
  std::sort(values.begin(), values.end());
  const std::size_t mid = values.size() / 2;
  return values.size() % 2 != 0 ? values[mid] : (values[mid - 1] + values[mid]) / 2;
}

namespace {

// A "Name:  N kB" line of /proc/self/status in MB; negative when it cannot be read.
double StatusMb(const char* name) {
  std::FILE* f = std::fopen("/proc/self/status", "r");
  if (f == nullptr) return -1;
  char line[256];
  const std::size_t length = std::strlen(name);
  double mb = -1;
  // The colon has to follow the name at once, so a longer label that begins the same way does not
  // match.
  while (std::fgets(line, sizeof line, f) != nullptr)
    if (std::strncmp(line, name, length) == 0 && line[length] == ':') {
      // The kernel's kB is 1024 bytes and the MB here 10^6: 50000 kB gives 51.2.
      mb = std::atoll(line + length + 1) * 1024 / 1e6;
      break;
    }
  std::fclose(f);
  return mb;
}

}  // namespace

double PeakRssMb() {
  const double hwm = StatusMb("VmHWM");
  if (hwm >= 0) return hwm;
  struct rusage usage {};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss * 1024 / 1e6;  // ru_maxrss is in kilobytes on Linux
}

double CurrentRssMb() {
  return StatusMb("VmRSS");
}

bool ResetPeakRss() {
  // Trimmed before the reset, so heap pages already freed do not count in the new peak.
  malloc_trim(0);
  std::FILE* f = std::fopen("/proc/self/clear_refs", "w");
  if (f == nullptr) return false;
  const bool written = std::fputs("5", f) >= 0;
  // stdio buffers the text, so a refusal by the kernel may show only when fclose flushes it.
  // fclose stands first so that the file is closed even after a failed fputs.
  return std::fclose(f) == 0 && written;
}

bool Fail(const char* program, const std::string& problem) {
  std::fprintf(stderr, "%s: %s\n", program, problem.c_str());
  return false;
}

bool ParseBenchArgs(int argc, const char* const* argv, const char* program, const char* usage,
                    BenchOptions* options, const std::function<bool(const std::string&)>& flag) {
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--help" || arg == "-h") {
      std::fputs(usage, stdout);
      std::exit(0);
    }
    // Asked before the shared options, so a word that flag accepts never reaches them.
    if (flag && flag(arg)) continue;
    if (arg == "--identifiers-heavy") {
      options->size = "identifiers-heavy";
      continue;
    }
    const bool known =
        arg == "--size" || arg == "--project" || arg == "--work" || arg == "--repeat";
    if (!known) return Fail(program, "unknown option '" + arg + "'\n\n" + usage);
    if (i + 1 >= argc) return Fail(program, arg + " needs a value\n\n" + usage);
    const std::string value = argv[++i];
    if (arg == "--size") {
      options->size = value;
    } else if (arg == "--project") {
      options->project = value;
    } else if (arg == "--work") {
      options->work = value;
    } else {
      // atoi gives 0 for a word without a leading number, so the test below refuses it along with
      // zero and negative counts.
      options->repeat = std::atoi(value.c_str());
      if (options->repeat < 1) return Fail(program, "--repeat takes a positive number");
    }
  }
  return true;
}

bool PrepareProject(const char* program, const BenchOptions& options, std::string* makPath) {
  // A named project wins: size and work are then ignored and nothing is generated.
  if (!options.project.empty()) {
    *makPath = ChooseProjectFiles(options.project).projectPath;
    return true;
  }
  GenOptions gen;
  if (!ApplyNamedSize(options.size, &gen))
    return Fail(program, "unknown size '" + options.size + "' (medium, max or identifiers-heavy)");
  gen.outDir = options.work.empty() ? "/tmp/vexilo-bench-" + options.size : options.work;
  GenResult result;
  std::string error;
  const Clock::time_point start = Clock::now();
  if (!GenerateProject(gen, &result, &error)) return Fail(program, error);
  std::printf("Generated %s in %.2f s\n", result.makPath.c_str(), Seconds(start, Clock::now()));
  *makPath = result.makPath;
  return true;
}

long long ConsoleRun::ProceduresCounter() const {
  std::ostringstream summary;
  host.PrintSummary(summary, result == OpenResult::Completed);
  const std::string text = summary.str();
  const std::string label = "Procedures: ";
  // The count is read back from the printed summary, so it depends on the label's exact wording;
  // -1 means the label was not found.
  const std::size_t at = text.find(label);
  return at == std::string::npos ? -1 : std::atoll(text.c_str() + at + label.size());
}

std::unique_ptr<ConsoleRun> RunConsoleAnalysis(const platform::HostFiles& files,
                                               const std::string& mak, int jobs) {
  // Kept on the heap because host and analysis hold on to each other inside the object, which
  // therefore must not move.
  auto run = std::make_unique<ConsoleRun>(files);
  run->analysis.Jobs = jobs;
  const Clock::time_point start = Clock::now();
  run->result = OpenProject(run->analysis, mak, persist::OpenSavedAnalysis);
  run->seconds = Seconds(start, Clock::now());
  return run;
}

}  // namespace vexilo::bench
