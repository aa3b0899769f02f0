// The site's graph pictures: the file graph and each page's call graph, drawn as SVG whose
// nodes link to the pages of their files and procedures.
#pragma once

#include "exports/site_writer.h"

namespace vexilo {
class Analysis;
}

namespace vexilo::exports {

// The writer the site calls for its pictures; the analysis must outlive it.
PictureWriter GraphPictures(const Analysis& analysis, int codePage);

}  // namespace vexilo::exports
