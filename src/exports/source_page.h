// The page of one Basic file saved as text: its kind, a form's controls and pictures, and its
// whole source, the declarations section and each procedure under a heading with its kind,
// complexity, verdict and reason, callers and callees. Every word the hypertext viewer links
// is a link here, in the viewer's colour, its description as the link's title.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "exports/site_links.h"

namespace vexilo::exports {

// A picture of a form's resource file, written beside the pages.
struct SitePicture {
  std::string file;         // the picture's file in the site
  std::string description;  // the inspector's line of the item (engine text)
  bool shown = true;        // a browser draws it (a metafile left unconverted it does not)
};

struct SourcePageParts {
  std::vector<SitePicture> pictures;
  bool callGraph = false;  // the file's call graph picture is written
};

// The page's HTML. False with the system's error text when the file could not be read
// whole: the page then holds what was read and says that the rest is missing.
bool BuildSourcePage(SiteLinks& links, int32_t fileIdx, const SourcePageParts& parts,
                     std::string* page, std::string* error);

}  // namespace vexilo::exports
