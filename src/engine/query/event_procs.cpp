// The entry-point tests of the dead-code pass and the reports.
#include "engine/query/event_procs.h"

#include <string>
#include <string_view>

#include "engine/analysis.h"
#include "engine/query/tables.h"
#include "engine/text_utils.h"

namespace vexilo::query {

// Judges from names and record flags, without looking at calls, whether a procedure is an entry
// point. The form test takes the object part of the name and searches the form's own run of
// controls for it; the start-up test looks at the project's first file and at the procedure's own.
bool IsEventProc(const Analysis& a, int32_t p) {
  const ProcRecord* proc = ProcAt(a, p);
  if (proc == nullptr || proc->IsDeclarations || proc->IsDLL) return false;
  const FileRecord* file = FileAt(a, proc->FileIdx);
  if (file == nullptr || !file->IsForm) return false;
  // The last underscore splits the name because a control's name may hold one: Cmd_OK_Click
  // belongs to Cmd_OK, not Cmd.
  const std::size_t underscore = proc->Name.rfind('_');
  if (underscore == std::string::npos) return false;
  const std::string_view object = std::string_view(proc->Name).substr(0, underscore);
  if (EqualsIgnoreCase(object, "Form") || EqualsIgnoreCase(object, "MDIForm")) return true;
  if (file->FirstCtrl == 0) return false;
  for (int32_t c = file->FirstCtrl; c <= file->LastCtrl && IsControlIndex(a, c); ++c)
    if (EqualsIgnoreCase(TrimTrailingSpaces(a.Controls[c].Name), object)) return true;
  return false;
}

bool IsStartUpMain(const Analysis& a, int32_t p) {
  const ProcRecord* proc = ProcAt(a, p);
  if (proc == nullptr || proc->IsDeclarations || proc->IsDLL) return false;
  const FileRecord* first = FileAt(a, 1);
  if (first == nullptr || !first->IsBasic || first->IsForm || first->IsLibrary) return false;
  // Main may stand in any Basic module, not only in the first file.
  const FileRecord* file = FileAt(a, proc->FileIdx);
  return file != nullptr && file->IsBasic && !file->IsForm &&
         EqualsIgnoreCase(TrimTrailingSpaces(proc->Name), "Main");
}

}  // namespace vexilo::query
