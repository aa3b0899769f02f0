// The desktop program's command line: each argv word is one word (paths with blanks or
// hyphens stay whole), switches compared ignoring case, the last project path winning.
#pragma once

#include <string>
#include <vector>

#include "platform/host_files.h"

namespace vexilo::desktop {

struct CommandLine {
  bool noCtl3d = false;            // "/NOCTL3D": accepted; the toolkit's own look is used
  bool ctl3d = false;              // "/CTL3D": accepted, changes nothing here
  bool showDebugWindow = false;    // "/DEBUGWIN" or "/USEDEBUGWIN": the debug destination shown
  bool selectDebugWindow = false;  // "/USEDEBUGWIN": and selected
  std::string projectPath;         // resolved and upper-cased; empty when none was named
};

// words: argv without the program name. A switch is "/" followed by letters and digits;
// any other word is a project path, resolved against baseDir by the path combination rules.
CommandLine ParseCommandLine(const std::vector<std::string>& words,
                             const platform::HostFiles& files, const std::string& baseDir);

}  // namespace vexilo::desktop
