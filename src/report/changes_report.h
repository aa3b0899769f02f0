// The changes report: what changed since the saved analysis, section by section, each with
// its items or "None"; and the same content as JSON for scripts.
#pragma once

#include <string>

#include "engine/query/analysis_changes.h"
#include "report/problem_changes.h"
#include "report/report_writer.h"

namespace vexilo {
class Analysis;
}

namespace vexilo::report {

struct ProjectChanges {
  std::string project;  // the project file's name
  query::AnalysisChanges tables;
  ProblemChanges problems;
};

// Compares the saved analysis (loaded as saved) with the one of the sources now. The
// project's title and icon are not kept in the analysis file, so the saved analysis takes
// the current ones first: the problem report's lines about them never count as changes.
ProjectChanges CompareWithSaved(Analysis& saved, const Analysis& now,
                                const query::FileChangedTest& changed);

void ChangesReport(ReportWriter& out, const ProjectChanges& changes);

}  // namespace vexilo::report
