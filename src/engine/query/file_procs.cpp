// The procedures of a file and the one a file line selects.
#include "engine/query/file_procs.h"

#include "engine/analysis.h"
#include "engine/query/tables.h"

namespace vexilo::query {

// Turns a Files index into Procs indexes, relying on the procedures of a file standing next to
// each other in the table. The range functions start from FirstProc and walk forward until the
// owner changes; a library is searched for through the whole table instead. An index that names no
// file gives an empty range or 0.
ProcRange ProcsOfFile(const Analysis& a, int32_t fileIdx) {
  const FileRecord* file = FileAt(a, fileIdx);
  if (file == nullptr || !IsProcIndex(a, file->FirstProc)) return ProcRange(0, 0);
  // With FirstProc 4 and entries 4 to 6 naming the file, end stops at 7 and the range is [4, 7).
  int32_t end = file->FirstProc;
  while (IsProcIndex(a, end) && a.Procs[end].FileIdx == fileIdx) ++end;
  return ProcRange(file->FirstProc, end);
}

ProcRange BodyProcsOfFile(const Analysis& a, int32_t fileIdx) {
  const FileRecord* file = FileAt(a, fileIdx);
  if (file == nullptr || file->FirstProc == 0) return ProcRange(0, 0);
  int32_t end = file->FirstProc + 1;
  while (end <= a.NumProcs && a.Files[a.Procs[end].FileIdx].Path == file->Path) ++end;
  return ProcRange(file->FirstProc + 1, end);
}

int32_t FirstProcOfFile(const Analysis& a, int32_t fileIdx) {
  const FileRecord* file = FileAt(a, fileIdx);
  if (file == nullptr) return 0;
  if (file->IsBasic && !file->IsBinary) return file->FirstProc;
  if (file->IsLibrary)
    for (int32_t p = 1; IsProcIndex(a, p); ++p)
      if (a.Procs[p].FileIdx == fileIdx) return p;
  return 0;
}

}  // namespace vexilo::query
