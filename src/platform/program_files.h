// Where the program's own data files (the keyword list, the help pages) are: beside the
// executable, as in the build tree, or in the installed share/vexilo directory.
#pragma once

#include <string>

namespace vexilo::platform {

// The directory of the running executable; empty when it cannot be told.
std::string ProgramDirectory();

// The first existing of <program dir>/name and <program dir>/../share/vexilo/name; the first
// of them when neither exists (so a later open reports that path).
std::string ProgramDataFile(const std::string& name);

}  // namespace vexilo::platform
