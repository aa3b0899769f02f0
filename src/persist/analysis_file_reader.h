// Reusing a saved analysis: the version check, section matching against the project's
// files, loading a section (taken back whole when it is damaged) and the reference part,
// which is read whole before phase 2 and applied file by file in phase 2's order.
#pragma once

#include <memory>
#include <string>

#include "engine/saved_analysis.h"

namespace vexilo::persist {

// Opens the analysis file and checks its header; null (after the message) when it cannot
// be used, so the project is analysed from scratch.
std::unique_ptr<SavedAnalysis> OpenSavedAnalysis(Analysis& analysis, const std::string& path);

}  // namespace vexilo::persist
