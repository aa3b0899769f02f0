#include "engine/query/tables.h"

#include "engine/path_utils.h"

namespace vexilo::query {

std::string FileNameOf(const Analysis& a, int32_t f) {
  return IsFileIndex(a, f) ? FileNameOnly(a.Files[f].Path) : std::string();
}

}  // namespace vexilo::query
