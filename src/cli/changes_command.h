// vexilo-cli changes [--format F] [--output FILE] PROJECT.anl: the saved analysis as it was
// saved against a fresh analysis of the sources now, as the changes report or as JSON.
#pragma once

#include <string>
#include <vector>

#include "cli/cli_app.h"

namespace vexilo::cli {

// The command's part of the help text.
std::string ChangesUsage();

// args[0] is "changes". A usage error prints its problem and returns kExitUsage.
int RunChangesCommand(const std::vector<std::string>& args, const Console& console);

}  // namespace vexilo::cli
