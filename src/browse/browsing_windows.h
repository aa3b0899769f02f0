// The browsing windows known to the navigator: each kind opens its one window, made on
// first use and shown again by later requests.
#pragma once

#include "browse/browse_context.h"
#include "browse/navigator.h"

namespace vexilo::browse {

// Registers an opener for every browsing window built so far. context must outlive the
// navigator's use of it (the main window owns both).
void RegisterBrowsingWindows(Navigator& navigator, const BrowseContext& context);

}  // namespace vexilo::browse
