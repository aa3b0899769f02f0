// The completion step after phase 1: DLL procedures join the procedure table, grouped by
// library file, and become public procedures.
#pragma once

namespace vexilo {

class Analysis;

void AppendLibraryProcs(Analysis& analysis);

}  // namespace vexilo
