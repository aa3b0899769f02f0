// The site's first page: the project with its title, counters and icon, the file list with
// kinds, sizes and code lines, the problem report and the project summary.
#pragma once

#include <string>

#include "exports/site_links.h"
#include "exports/site_writer.h"

namespace vexilo::exports {

struct IndexParts {
  std::string iconFile;  // the project icon beside the page; empty for none
  bool fileGraph = false;
};

std::string BuildIndexPage(SiteLinks& links, const SiteOptions& options, const IndexParts& parts);

}  // namespace vexilo::exports
