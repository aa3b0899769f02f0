// Range-checked access and look-ups by name.
#include "engine/query/tables.h"

#include "engine/path_utils.h"
#include "engine/text_utils.h"

namespace vexilo::query {

// Finds names for indexes and indexes for names in the 1-based tables. The two searches ignore
// letter case, run from entry 1 until the index check fails and return the first match, so among
// duplicates the lowest index wins.
std::string FileNameOf(const Analysis& a, int32_t f) {
  return IsFileIndex(a, f) ? FileNameOnly(a.Files[f].Path) : std::string();
}

int32_t FileNamed(const Analysis& a, std::string_view name) {
  for (int32_t f = 1; IsFileIndex(a, f); ++f)
    if (EqualsIgnoreCase(FileNameOnly(a.Files[f].Path), name) ||
        EqualsIgnoreCase(a.Files[f].Path, name))
      return f;
  return 0;
}

int32_t ProcNamed(const Analysis& a, std::string_view name, int32_t fileIdx) {
  for (int32_t p = 1; IsProcIndex(a, p); ++p)
    if ((fileIdx == 0 || a.Procs[p].FileIdx == fileIdx) && EqualsIgnoreCase(a.Procs[p].Name, name))
      return p;
  return 0;
}

}  // namespace vexilo::query
