// Row texts of the file and procedure lists.
#include "desktop/main_window_rows.h"

#include <cmath>

#include "engine/analysis.h"
#include "engine/path_utils.h"
#include "engine/text_utils.h"

namespace vexilo::desktop {
// A path that names a directory is treated like one that is not on disk.
std::string FileRowText(const std::string& path, const platform::HostFiles& files) {
  std::string row = FileNameOnly(path);
  platform::FileStat stat;
  if (files.Stat(path, &stat) && !stat.isDirectory) {
    // llround rounds halves up, so 1536 bytes show as 2 kB and a file under 512 bytes as 0 kB.
    const long long kb = std::llround(static_cast<double>(stat.size) / 1024.0);
    row += "\t" + LocalTimeText(stat.modified, "%x %H:%M") + "\t" + std::to_string(kb) + " kB";
  } else {
    // Both texts hold two tabs, as the found row does, so the kind appended later falls in the
    // same column.
    row += EqualsIgnoreCase(TrimTrailingSpaces(path), "KERNEL") ? "\t\t" : "\tNot found\t";
  }
  return row;
}

std::string FileKindText(bool binary) {
  return binary ? "\tBinary" : "\tText";
}

std::string ProcRowText(const Analysis& a, int32_t i) {
  if (i < 1 || i > a.NumProcs) return {};
  const ProcRecord& proc = a.Procs[i];
  std::string row;
  // A file index higher than the previous record's marks a file's first procedure; the check above
  // keeps i - 1 at 0 or more.
  if (proc.FileIdx > a.Procs[i - 1].FileIdx && proc.FileIdx <= a.NumFiles)
    row = FileNameOnly(a.Files[proc.FileIdx].Path);
  row += "\t" + proc.Name;
  return row;
}

}  // namespace vexilo::desktop
