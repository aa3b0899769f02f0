// The dead-code pass: a procedure is alive when a chain of calls leads to it from an event
// procedure of a form.
#pragma once

#include <cstdint>

namespace vexilo {

class Analysis;

// Marks every procedure an event procedure reaches (query::IsEventProc), itself included.
void MarkAlive(Analysis& analysis);

}  // namespace vexilo
