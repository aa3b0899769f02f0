// The analysis every command of the console program runs: the console host on standard
// error, the host files of this process, the tables, and the project opened with the
// saved-analysis opener, Ctrl-C standing for the Stop button.
#pragma once

#include <string>

#include "cli/cli_app.h"
#include "cli/console_host.h"
#include "engine/analysis.h"
#include "engine/analysis_driver.h"
#include "platform/host_files.h"

namespace vexilo::cli {

struct AnalysisOptions {
  bool quiet = false;     // information boxes are not printed
  bool progress = false;  // the run's progress is drawn on standard error
  RunDepth depth = RunDepth::Complete;
};

class CommandAnalysis {
 public:
  CommandAnalysis(const Console& console, const AnalysisOptions& options);
  CommandAnalysis(const CommandAnalysis&) = delete;
  CommandAnalysis& operator=(const CommandAnalysis&) = delete;

  // Opens the project (a .MAK, or an .anl whose project is analysed reusing it) and
  // analyses it as deep as the options ask.
  OpenResult Open(const std::string& project);

  ConsoleHost& host() { return host_; }
  const platform::HostFiles& files() const { return files_; }
  Analysis& analysis() { return analysis_; }

 private:
  AnalysisOptions options_;
  ConsoleHost host_;
  const platform::HostFiles files_;
  Analysis analysis_;
};

// The exit status of a command whose run did not complete: 1 when the project was not
// opened; 130 after "User Break" on standard error when it was stopped. 0 when it completed.
int IncompleteRunStatus(OpenResult result, const Console& console);

}  // namespace vexilo::cli
