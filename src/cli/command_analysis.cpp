/*
 * Joins a console host, the host files and the analysis tables into one run, opens a project with
 * them, and turns an incomplete run into an exit status. The members are built in the header's
 * order, so the host and files exist before the analysis that is given both. The stop flag, quiet
 * setting and thread count are set in the constructor and so hold before a project is opened.
 */
#include "cli/command_analysis.h"

#include "persist/analysis_file_reader.h"

namespace vexilo::cli {

CommandAnalysis::CommandAnalysis(const Console& console, const AnalysisOptions& options)
    : options_(options),
      host_(console.err),
      files_(console.Environment()),
      analysis_(host_, files_) {
  host_.SetStopFlag(console.stop);
  host_.SetQuiet(options.quiet);
  host_.Attach(&analysis_);
  analysis_.Jobs = console.jobs;
  if (options.progress) host_.EnableProgress();
}

OpenResult CommandAnalysis::Open(const std::string& project) {
  return OpenProject(analysis_, project, persist::OpenSavedAnalysis, options_.depth);
}

int IncompleteRunStatus(OpenResult result, const Console& console) {
  switch (result) {
    case OpenResult::NotOpened:
      return kExitFailed;
    case OpenResult::Stopped:
      console.err << "vexilo-cli: User Break\n";
      return kExitStopped;
    case OpenResult::Completed:
      break;
  }
  return kExitOk;
}

}  // namespace vexilo::cli
