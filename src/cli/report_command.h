// vexilo-cli report NAME [OPTIONS] PROJECT: analyses the project (or reuses its .anl) and
// writes one report through the output engine, to standard output or a file.
#pragma once

#include <string>
#include <vector>

#include "cli/cli_app.h"

namespace vexilo::cli {

// args[0] is "report".
int RunReportCommand(const std::vector<std::string>& args, const Console& console);

}  // namespace vexilo::cli
