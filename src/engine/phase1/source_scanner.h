// Phase 1 for one file: format detection, the form description, procedures, declarations,
// local names, Declare statements, line counts and the comment header of each procedure.
#pragma once

#include <cstdint>

namespace vexilo {

class Analysis;

// A file whose name is not a source file name (query::IsSourceFileName) is never read.
// False when a source file could not be read (the notice was given).
bool ScanFile(Analysis& analysis, int32_t fileIdx);

}  // namespace vexilo
