// Who calls a procedure: the inverse of the Calls lists, indexed once per generation of the
// analysis, so that a list of every procedure does not search all calls for each one.
#pragma once

#include <cstdint>
#include <vector>

namespace vexilo {
class Analysis;
}

namespace vexilo::query {

// Every procedure, in table order, whose calls hold procIdx; empty for an index that names
// no procedure. Valid until the analysis' generation changes.
const std::vector<int32_t>& Callers(const Analysis& analysis, int32_t procIdx);

}  // namespace vexilo::query
