// vexilo-cli export KIND ...: the analysis written for the world outside the program. The
// command dispatches on KIND; each kind has a function of the same shape.
#pragma once

#include <string>
#include <vector>

#include "cli/cli_app.h"

namespace vexilo::cli {

// The command's part of the help text.
std::string ExportUsage();

// args[0] is "export", args[1] the kind. A usage error prints its problem and returns
// kExitUsage.
int RunExportCommand(const std::vector<std::string>& args, const Console& console);

// The kinds; args[0] is the kind's name ("sarif"), the options and the project follow.
int RunExportSarif(const std::vector<std::string>& args, const Console& console);
int RunExportDot(const std::vector<std::string>& args, const Console& console);

}  // namespace vexilo::cli
