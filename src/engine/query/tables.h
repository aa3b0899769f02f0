// Range-checked access to the 1-based tables: an index a caller is handed (a selection, a
// field of a damaged analysis file) may name nothing, and then there is no record.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/analysis.h"

namespace vexilo::query {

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

// The record, or null for an index that names none.
inline const FileRecord* FileAt(const Analysis& a, int32_t f) {
  return IsFileIndex(a, f) ? &a.Files[f] : nullptr;
}

inline const ProcRecord* ProcAt(const Analysis& a, int32_t p) {
  return IsProcIndex(a, p) ? &a.Procs[p] : nullptr;
}

// The file name without directory of a Files entry; empty for an index that names none.
std::string FileNameOf(const Analysis& a, int32_t f);

// The first file whose name without directory, or whose whole path, is name (letter case
// ignored); 0 for none.
int32_t FileNamed(const Analysis& a, std::string_view name);
// The first procedure of that name (letter case ignored) in file fileIdx, or in any file for
// fileIdx 0; 0 for none.
int32_t ProcNamed(const Analysis& a, std::string_view name, int32_t fileIdx = 0);

}  // namespace vexilo::query
