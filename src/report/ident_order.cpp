/*
 * Sorts the indexes by the names they refer to, leaving the identifier table itself as it is.
 */
#include "report/ident_order.h"

#include <algorithm>

#include "engine/analysis.h"

namespace vexilo::report {

void SortIdentsByName(const Analysis& analysis, std::vector<int32_t>& idents) {
  std::stable_sort(idents.begin(), idents.end(), [&analysis](int32_t x, int32_t y) {
    return analysis.Idents[x].Name() < analysis.Idents[y].Name();
  });
}

}  // namespace vexilo::report
