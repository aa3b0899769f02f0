// The order of module-level and global identifiers by name that the reports and the variable
// list share: ascending by character code, identifiers of equal names in table order.
#pragma once

#include <cstdint>
#include <vector>

namespace vexilo {
class Analysis;
}

namespace vexilo::report {

// Sorts Idents indexes by their names; every index must name an identifier.
void SortIdentsByName(const Analysis& analysis, std::vector<int32_t>& idents);

}  // namespace vexilo::report
