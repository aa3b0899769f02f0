#include "browse/browsing_windows.h"

namespace vexilo::browse {

void RegisterBrowsingWindows(Navigator& navigator, const BrowseContext& context) {
  // Each window's opener is added here as the window is built.
  static_cast<void>(navigator);
  static_cast<void>(context);
}

}  // namespace vexilo::browse
