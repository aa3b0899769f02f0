// Why a procedure is dead, as every window, report and export says it.
#pragma once

#include <cstdint>
#include <string>

namespace vexilo {
class Analysis;
}

namespace vexilo::exports {

// "never called" or "called only by dead procedures: A, B".
std::string DeadProcedureReason(const Analysis& analysis, int32_t procIdx);

}  // namespace vexilo::exports
