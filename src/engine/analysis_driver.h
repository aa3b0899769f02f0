// The analysis run: choosing the project (or a saved analysis), reading the project file,
// phase 1, completing the tables, phase 2 and the dead-code pass, with the window's counters,
// phase text and progress kept current and the stop request honoured.
#pragma once

#include <string>

#include "engine/saved_analysis.h"

namespace vexilo {

class Analysis;

// How far a run goes: phase 1 with its completion step, or the whole analysis.
enum class RunDepth { PhaseOne, Complete };

enum class OpenResult {
  NotOpened,  // cancelled, or the project file could not be read
  Stopped,    // the user stopped the run; the tables keep what was filled
  Completed,
};

// The files a path names: with extension "anl" the analysis file and the project file of
// the same name with extension "mak"; without an extension, "mak" is assumed.
struct ChosenFiles {
  std::string projectPath;
  std::string analysisPath;  // empty when no analysis file is used
};
ChosenFiles ChooseProjectFiles(const std::string& path);

// The open-project flow. An empty path asks the host for a file. The opener is used when
// an analysis file was chosen; it may be empty.
OpenResult OpenProject(Analysis& analysis, const std::string& path,
                       const SavedAnalysisOpener& opener, RunDepth depth = RunDepth::Complete);

// One run over the project file already read. saved may be null.
OpenResult Analyze(Analysis& analysis, SavedAnalysis* saved, RunDepth depth = RunDepth::Complete);

// Phase 2 and the dead-code pass on tables that a run to RunDepth::PhaseOne left, without an
// analysis file: the rest of the run Analyze would have made.
OpenResult AnalyzePhaseTwo(Analysis& analysis);

}  // namespace vexilo
