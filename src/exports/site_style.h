// The site's one style sheet. The link colours are the hypertext viewer's own, taken from
// the query layer, so the site and the viewer cannot drift apart.
#pragma once

#include <string>

namespace vexilo::exports {

std::string SiteStyleSheet();

}  // namespace vexilo::exports
