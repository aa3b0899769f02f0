// Phase 2: every word of every procedure body resolved against the tables, giving calls,
// file uses, identifier references and decision counts.
#pragma once

#include <cstdint>
#include <string_view>

namespace vexilo {

class Analysis;

// The progress of phase 2 in bytes, over all files.
struct ByteProgress {
  int64_t finished = 0;  // bytes of the files done so far
};

// The index in Idents of a module-level identifier of the file or a global one, through
// the identifier look-up table; 0 when none (or when the table was not built).
int32_t LookupIdent(const Analysis& analysis, std::string_view lowerName, int32_t fileIdx);

// Builds the identifier look-up table and loads the keyword list for phase 2.
void LoadPhaseTwoTables(Analysis& analysis);

// False when the user stopped the run inside the file.
bool AnalyzeFileRefs(Analysis& analysis, int32_t fileIdx, ByteProgress& progress);

}  // namespace vexilo
