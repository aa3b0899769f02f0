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

// Builds the identifier look-up table and loads the keyword list for phase 2.
void LoadPhaseTwoTables(Analysis& analysis);

// False when the user stopped the run inside the file.
bool AnalyzeFileRefs(Analysis& analysis, int32_t fileIdx, ByteProgress& progress);

}  // namespace vexilo
