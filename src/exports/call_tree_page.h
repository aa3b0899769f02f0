// The call-tree page: each procedure of the project's Basic files with its direct callees as
// links to their own entries, so the page grows with the calls, not with the paths through
// them; a call that goes back up carries the recursion mark.
#pragma once

#include <string>

#include "exports/site_links.h"

namespace vexilo::exports {

std::string BuildCallTreePage(SiteLinks& links);

}  // namespace vexilo::exports
