// Reusing a saved analysis: the version check, section matching against the project's
// files, loading a section (taken back whole when it is damaged) and the reference part,
// which is read whole before phase 2 and applied file by file in phase 2's order. And
// loading one as it was saved, to compare it with the sources now.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/saved_analysis.h"

namespace vexilo::persist {

// Opens the analysis file and checks its header; null (after the message) when it cannot
// be used, so the project is analysed from scratch.
std::unique_ptr<SavedAnalysis> OpenSavedAnalysis(Analysis& analysis, const std::string& path);

// The saved size and modification time of each file of an analysis loaded as saved.
class SavedStamps {
 public:
  void Set(int32_t fileIdx, std::string_view stamp);
  // Whether file nowFile of analysis now is no longer as savedFile was saved. A file
  // missing then and now is unchanged; one of a writer that kept no stamp has changed.
  bool Changed(const Analysis& now, int32_t savedFile, int32_t nowFile) const;

 private:
  std::vector<std::string> stamps_;  // by Files index; " SIZE NANOS", empty when unknown
};

// The analysis as it stood when saved, into analysis (emptied first): the saved file list,
// tables and references, then the dead-code pass over them; nothing is read from the
// sources and the file is not written. False with the reason in error (and the tables
// empty) when the file cannot be read, is damaged or holds no references.
bool LoadAnalysisAsSaved(Analysis& analysis, const std::string& path, SavedStamps* stamps,
                         std::string* error);

}  // namespace vexilo::persist
