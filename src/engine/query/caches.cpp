// The caches of one analysis, made again for each generation.
#include "engine/query/caches.h"

#include <memory>

#include "engine/analysis.h"

namespace vexilo::query {

Caches& CachesOf(const Analysis& analysis) {
  std::shared_ptr<Caches>& slot = analysis.QueryCaches();
  if (!slot || slot->generation != analysis.Generation()) {
    slot = std::make_shared<Caches>();
    slot->generation = analysis.Generation();
  }
  return *slot;
}

}  // namespace vexilo::query
