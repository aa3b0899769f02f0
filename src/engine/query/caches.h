// What the query layer keeps between questions about one analysis. Everything here is made
// again when the analysis' generation changes (a run began or ended).
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "engine/query/unused_locals.h"
#include "engine/query/verdict_reasons.h"

namespace vexilo {
class Analysis;
}

namespace vexilo::query {

struct Caches {
  uint64_t generation = 0;
  bool callersBuilt = false;
  std::vector<std::vector<int32_t>> callers;  // by callee
  bool verdictsBuilt = false;
  std::vector<int32_t> verdictPredecessor;             // -1 unreached, 0 an entry point
  std::vector<std::optional<VerdictReason>> verdicts;  // made when first asked for
  std::vector<UnusedLocals> unusedLocals;              // by procedure
  std::vector<char> unusedFileDone;                    // by file: its sources were read
};

// The caches of the analysis, emptied first when they belong to an older generation.
Caches& CachesOf(const Analysis& analysis);

}  // namespace vexilo::query
