// Marking live procedures from the forms' event procedures.
#include "engine/phase2/dead_code.h"

#include <vector>

#include "engine/analysis.h"
#include "engine/text_utils.h"

namespace vexilo {

bool IsEventProc(const Analysis& a, int32_t p) {
  if (p <= 0 || p > a.NumProcs) return false;
  const ProcRecord& proc = a.Procs[p];
  if (proc.IsDeclarations || proc.IsDLL) return false;
  if (proc.FileIdx <= 0 || proc.FileIdx > a.NumFiles) return false;
  const FileRecord& file = a.Files[proc.FileIdx];
  if (!file.IsForm) return false;
  const std::size_t underscore = proc.Name.rfind('_');
  if (underscore == std::string::npos) return false;
  const std::string_view object = std::string_view(proc.Name).substr(0, underscore);
  if (EqualsIgnoreCase(object, "Form") || EqualsIgnoreCase(object, "MDIForm")) return true;
  if (file.FirstCtrl == 0) return false;
  for (int32_t c = file.FirstCtrl; c <= file.LastCtrl && c <= a.NumCtrls; ++c)
    if (EqualsIgnoreCase(TrimTrailingSpaces(a.Controls[c].Name), object)) return true;
  return false;
}

void MarkAlive(Analysis& a) {
  // An explicit stack: call chains can be far deeper than the machine stack allows.
  std::vector<int32_t> pending;
  for (int32_t p = 1; p <= a.NumProcs; ++p) {
    if (a.Procs[p].IsAlive || !IsEventProc(a, p)) continue;
    a.Procs[p].IsAlive = true;
    pending.push_back(p);
    while (!pending.empty()) {
      const int32_t caller = pending.back();
      pending.pop_back();
      const RelationList<kMaxCalls>& calls = a.Procs[caller].Calls;
      for (int i = 1; i <= calls.count; ++i) {
        const int32_t callee = calls.items[i];
        if (callee <= 0 || callee > a.NumProcs || a.Procs[callee].IsAlive) continue;
        a.Procs[callee].IsAlive = true;
        pending.push_back(callee);
      }
    }
  }
}

}  // namespace vexilo
