// What the benchmark programs share: their options, the project they run on (generated into
// a work directory, or one named), best-of-K timing, peak memory, and the whole analysis as
// vexilo-cli analyze runs it.
#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "cli/console_host.h"
#include "engine/analysis.h"
#include "engine/analysis_driver.h"
#include "platform/host_files.h"

namespace vexilo::bench {

using Clock = std::chrono::steady_clock;

double Seconds(Clock::time_point from, Clock::time_point to);

// The best of `repeat` runs of a step that returns the seconds it measured itself.
double BestOf(int repeat, const std::function<double()>& step);

// The middle value; the mean of the middle two for an even count; 0 for none.
double Median(std::vector<double> values);

// The process's peak resident memory (the kernel's high-water mark) since the start or the
// last ResetPeakRss, in MB of 10^6 bytes.
double PeakRssMb();
// The resident memory now, in MB.
double CurrentRssMb();
// Returns freed memory to the system and starts a new peak; false when the kernel keeps the
// old peak, which PeakRssMb then goes on showing.
bool ResetPeakRss();

struct BenchOptions {
  std::string size = "medium";
  std::string project;  // an existing project instead of a generated one
  std::string work;     // empty: /tmp/vexilo-bench-SIZE
  int repeat = 1;
};

// Prints "PROGRAM: problem" on standard error; false, so callers can return it.
bool Fail(const char* program, const std::string& problem);

// --size, --project, --work and --repeat, each with a value; --help prints usage and exits.
// A word `flag` accepts is taken as a switch of the program's own.
bool ParseBenchArgs(int argc, const char* const* argv, const char* program, const char* usage,
                    BenchOptions* options,
                    const std::function<bool(const std::string&)>& flag = nullptr);

// The project file to time: the one --project names, else the named size generated into the
// work directory (the same bytes every time, so a directory left from an earlier run is
// rewritten identically).
bool PrepareProject(const char* program, const BenchOptions& options, std::string* makPath);

// One whole analysis with the console program's host, its messages kept here rather than
// printed: what vexilo-cli analyze does without a terminal.
struct ConsoleRun {
  explicit ConsoleRun(const platform::HostFiles& files) : analysis(host, files) {
    host.Attach(&analysis);
  }
  // The "Procedures: N" line of the console summary, as the window's label reads.
  long long ProceduresCounter() const;

  std::ostringstream messages;
  cli::ConsoleHost host{messages};
  Analysis analysis;
  OpenResult result = OpenResult::NotOpened;
  double seconds = 0;
};

// Opens and analyses `mak` on fresh tables, on `jobs` threads (0: one per core). A project
// file is analysed afresh; an analysis file (.anl) is reopened.
std::unique_ptr<ConsoleRun> RunConsoleAnalysis(const platform::HostFiles& files,
                                               const std::string& mak, int jobs = 0);

}  // namespace vexilo::bench
