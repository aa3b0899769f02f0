// The dead-code pass: a procedure is alive when a chain of calls leads to it from an event
// procedure of a form, or from Sub Main when the project starts there.
#pragma once

#include <cstdint>

namespace vexilo {

class Analysis;

// Marks every procedure an entry point reaches (query::IsEventProc, query::IsStartUpMain),
// itself included.
void MarkAlive(Analysis& analysis);

}  // namespace vexilo
