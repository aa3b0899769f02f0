/*
 * Builds the main window's title and its elapsed-time text from plain values, without keeping any
 * state.
 */
#include "desktop/main_window_rules.h"

#include <cstdio>

#include "engine/path_utils.h"

namespace vexilo::desktop {

std::string WindowTitle(const std::string& projectPath, const platform::HostFiles& files) {
  std::string title = kWindowTitle;
  if (projectPath.empty()) return title;
  // An empty result, from a missing file or a failed Resolve, makes the title fall back to the
  // path as written.
  const std::string found = files.IsRegularFile(projectPath) ? files.Resolve(projectPath) : "";
  return title + " - " + FileNameOnly(found.empty() ? projectPath : found);
}

std::string FormatElapsed(int64_t seconds) {
  if (seconds < 0) seconds = 0;
  char text[16];
  // 3725 seconds give 62 % 60 = 2 and 5, shown as "02:05".
  std::snprintf(text, sizeof text, "%02d:%02d", static_cast<int>(seconds / 60 % 60),
                static_cast<int>(seconds % 60));
  return text;
}

}  // namespace vexilo::desktop
