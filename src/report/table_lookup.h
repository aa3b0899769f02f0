// Range-checked access to the tables for the report sections: an index a report is handed
// may name nothing, and then the section writes nothing.
#pragma once

#include <cstdint>
#include <string>

#include "engine/analysis.h"
#include "engine/path_utils.h"

namespace vexilo::report {

inline bool IsFileIndex(const Analysis& a, int32_t f) {
  return f >= 1 && f <= a.NumFiles && f < static_cast<int32_t>(a.Files.size());
}

inline bool IsProcIndex(const Analysis& a, int32_t p) {
  return p >= 1 && p <= a.NumProcs && p < static_cast<int32_t>(a.Procs.size());
}

inline bool IsIdentIndex(const Analysis& a, int32_t i) {
  return i >= 1 && i <= a.NumIdents && i < static_cast<int32_t>(a.Idents.size());
}

inline bool IsControlIndex(const Analysis& a, int32_t c) {
  return c >= 1 && c <= a.NumCtrls && c < static_cast<int32_t>(a.Controls.size());
}

// The file name without directory of a Files entry; empty for an index that names none.
inline std::string FileNameOf(const Analysis& a, int32_t f) {
  return IsFileIndex(a, f) ? FileNameOnly(a.Files[f].Path) : std::string();
}

// "PROJECT: " and the project file's name without directory: the title of project reports.
inline std::string ProjectTitle(const Analysis& a) {
  return "PROJECT: " + FileNameOnly(a.ProjectPath);
}

// The message of the commands that wait for the end of phase 1.
inline constexpr const char* kPhaseOneNotEnded = "Analysis phase 1 not ended yet";

}  // namespace vexilo::report
