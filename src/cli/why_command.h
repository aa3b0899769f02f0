// vexilo-cli why [--file NAME] PROCEDURE PROJECT: whether a procedure is alive or dead, and
// why: the window's line, then the procedures of the chain (or the dead callers) one a line
// with their files.
#pragma once

#include <string>
#include <vector>

#include "cli/cli_app.h"

namespace vexilo::cli {

// The command's part of the help text.
std::string WhyUsage();

// args[0] is "why". A usage error prints its problem and returns kExitUsage.
int RunWhyCommand(const std::vector<std::string>& args, const Console& console);

}  // namespace vexilo::cli
