// The texts of the main window's list rows, built from the tables: a file row (name, date
// and time, size, then the kind once phase 1 has read the file) and a procedure row (the
// file name on the first procedure of each file, a tab, the procedure's name). No toolkit.
#pragma once

#include <cstdint>
#include <string>

#include "platform/host_files.h"

namespace vexilo {
class Analysis;
}

namespace vexilo::desktop {

// Name, tab, date and time, tab, size in kB; "Not found" for a file that is not on disk,
// nothing for the KERNEL library, which never is.
std::string FileRowText(const std::string& path, const platform::HostFiles& files);

// What a file row gains once the file's kind is known.
std::string FileKindText(bool binary);

// The row of procedure procIdx (list row procIdx - 1); empty outside the table.
std::string ProcRowText(const Analysis& analysis, int32_t procIdx);

}  // namespace vexilo::desktop
