// The dead-code pass: a procedure is alive when a chain of calls leads to it from an event
// procedure of a form.
#pragma once

#include <cstdint>

namespace vexilo {

class Analysis;

bool IsEventProc(const Analysis& analysis, int32_t procIdx);
void MarkAlive(Analysis& analysis);

}  // namespace vexilo
