// The page of the project's variables and constants: the variable list window's columns,
// sorted by name, each name a link to its declaration, each declaring and referencing file
// a link to its page; dead ones marked.
#pragma once

#include <string>

#include "exports/site_links.h"

namespace vexilo::exports {

std::string BuildVariablesPage(SiteLinks& links);

}  // namespace vexilo::exports
