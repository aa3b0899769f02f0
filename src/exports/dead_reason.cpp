// The reason of a dead procedure from its recorded callers.
#include "exports/dead_reason.h"

#include "engine/analysis.h"
#include "engine/query/callers.h"
#include "engine/text_utils.h"

namespace vexilo::exports {

std::string DeadProcedureReason(const Analysis& a, int32_t procIdx) {
  const std::vector<int32_t>& callers = query::Callers(a, procIdx);
  if (callers.empty()) return "never called";
  std::string text = "called only by dead procedures: ";
  for (std::size_t k = 0; k < callers.size(); ++k) {
    if (k > 0) text += ", ";
    text += TrimTrailingSpaces(a.Procs[callers[k]].Name);
  }
  return text;
}

}  // namespace vexilo::exports
