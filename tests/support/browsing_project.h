// A project analysed with a recording host and no Wine prefix, with the program's browsing
// windows registered on a navigator over it: the tests of one window ask the navigator as
// the program does. The windows made are deleted with it.
#pragma once

#include <QtGlobal>
#include <string>

#include "browse/browse_context.h"
#include "browse/browse_window.h"
#include "browse/browsing_windows.h"
#include "browse/navigator.h"
#include "engine/analysis.h"
#include "engine/analysis_driver.h"
#include "engine/query/tables.h"
#include "platform/host_files.h"
#include "support/recording_host.h"

namespace vexilo::testing {

class BrowsingProject {
 public:
  explicit BrowsingProject(const std::string& project, RunDepth depth = RunDepth::Complete)
      : files(platform::HostEnvironment{"/nonexistent-wine-prefix", ""}), a(host, files) {
    completed = OpenProject(a, project, nullptr, depth) == OpenResult::Completed;
    context.analysis = &a;
    browse::RegisterBrowsingWindows(navigator, context);
  }
  ~BrowsingProject() {
    for (browse::BrowseWindow* window : navigator.Windows()) delete window;
  }
  BrowsingProject(const BrowsingProject&) = delete;
  BrowsingProject& operator=(const BrowsingProject&) = delete;

  // The procedure of that name; a test that names none fails at once.
  int32_t Proc(const std::string& name) const {
    const int32_t procIdx = query::ProcNamed(a, name);
    if (procIdx == 0) qFatal("no procedure %s", name.c_str());
    return procIdx;
  }
  int32_t File(const char* name) const { return query::FileNamed(a, name); }

  // The first window of that class alive now; null while there is none.
  template <typename Window>
  Window* First() const {
    for (browse::BrowseWindow* window : navigator.Windows())
      if (auto* found = qobject_cast<Window*>(window)) return found;
    return nullptr;
  }

  RecordingHost host;
  platform::HostFiles files;
  Analysis a;
  bool completed = false;
  browse::Navigator navigator;
  browse::BrowseContext context;
};

}  // namespace vexilo::testing
