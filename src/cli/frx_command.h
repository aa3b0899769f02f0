// vexilo-cli frx [--project PROJECT] [--extract DIR] FILE.FRX: the inspector's lines of one
// companion resource file on standard output, and optionally its items as files.
#pragma once

#include <string>
#include <vector>

#include "cli/cli_app.h"

namespace vexilo::cli {

// The command's part of the help text.
std::string FrxUsage();

// args[0] is "frx". A usage error prints its problem and returns kExitUsage.
int RunFrxCommand(const std::vector<std::string>& args, const Console& console);

}  // namespace vexilo::cli
