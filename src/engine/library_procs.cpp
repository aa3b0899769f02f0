// Appending the declared DLL procedures.
#include "engine/library_procs.h"

#include "engine/analysis.h"

namespace vexilo {

// Rescans the declares for each library file, so the appended records follow file order, then
// declare order within a file.
void AppendLibraryProcs(Analysis& analysis) {
  analysis.SetProcCap(analysis.NumProcs + analysis.NumDeclares);
  for (int32_t f = 1; f <= analysis.NumFiles; ++f) {
    if (!analysis.Files[f].IsLibrary) continue;
    for (int32_t d = 1; d <= analysis.NumDeclares; ++d) {
      // A declare has one FileIdx, so it adds at most one record and NumProcs + NumDeclares is
      // room enough.
      if (analysis.Declares[d].Proc.FileIdx != f) continue;
      ProcRecord& proc = analysis.AddProc();
      proc = analysis.Declares[d].Proc;
      analysis.AddPublicProc(proc);
    }
  }
}

}  // namespace vexilo
