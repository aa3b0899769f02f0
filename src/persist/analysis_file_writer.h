// Saving an analysis beside the project file (APP.MAK -> APP.anl): a file section for every
// Basic source saved as text, then, once phase 2 has ended, the reference part.
#pragma once

#include <string>

namespace vexilo {
class Analysis;
}

namespace vexilo::persist {

// The analysis file of the open project.
std::string AnalysisFilePath(const Analysis& analysis);

// The whole file as text.
std::string FormatAnalysisFile(const Analysis& analysis);

// The save command: asks for confirmation, writes the file (replacing an older one only
// when the new one is complete) and reports a failure. True when the file was written.
bool SaveAnalysis(Analysis& analysis);

}  // namespace vexilo::persist
