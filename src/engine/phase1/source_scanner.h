// Phase 1 for one file: format detection, the form description, procedures, declarations,
// local names, Declare statements, line counts and the comment header of each procedure.
#pragma once

#include <cstdint>

namespace vexilo {

class Analysis;
struct ScanDeferrals;

// A file whose name is not a source file name (query::IsSourceFileName) is never read.
// False when a source file could not be read (the notice was given). With deferrals the
// file is scanned into tables of its own: what depends on the files before it is noted
// there for the merge (phase1/scanned_file.h).
bool ScanFile(Analysis& analysis, int32_t fileIdx, ScanDeferrals* deferrals = nullptr);

}  // namespace vexilo
