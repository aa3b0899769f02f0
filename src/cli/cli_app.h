// The console program's commands, runnable in-process: arguments in, text out, exit status
// back (0 success, 1 the project could not be read, 2 usage error).
#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace vexilo::cli {

inline constexpr int kExitOk = 0;
inline constexpr int kExitFailed = 1;
inline constexpr int kExitUsage = 2;

int RunCli(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

// The project file a path names: the extension "mak" is assumed when it has none.
std::string ProjectFileFor(const std::string& path);

}  // namespace vexilo::cli
