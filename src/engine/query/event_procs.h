// Event procedures: the procedures of a form that the form or one of its controls calls,
// named object_event. The dead-code pass starts from them and from a start-up Sub Main.
#pragma once

#include <cstdint>

namespace vexilo {
class Analysis;
}

namespace vexilo::query {

// A procedure of a form whose name before the last underscore is "Form", "MDIForm" or the
// name of one of the form's controls; never a declarations record or a DLL procedure.
bool IsEventProc(const Analysis& analysis, int32_t procIdx);

// A procedure named Main of a module, in a project that starts with Sub Main: its project
// file lists a Basic module, not a form, first (the start-up object comes first).
bool IsStartUpMain(const Analysis& analysis, int32_t procIdx);

}  // namespace vexilo::query
