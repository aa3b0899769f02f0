// File → "Changes since saved analysis": the opened project's analysis file, loaded as
// saved, against a fresh analysis of its sources now, as the changes report.
#pragma once

#include "engine/host.h"
#include "report/report_writer.h"

namespace vexilo {
class Analysis;
}

namespace vexilo::desktop {

// Whether the opened project has an analysis file to compare with (and no run is going on).
bool HasSavedAnalysis(const Analysis& opened);

// Writes the changes report to out (the window's report destination). The opened analysis
// is left as it is: the saved one and the fresh one are analyses of their own. A saved
// analysis or project file that cannot be used gets its message through host.
void ReportChangesSinceSaved(const Analysis& opened, report::ReportWriter& out, EngineHost& host);

}  // namespace vexilo::desktop
