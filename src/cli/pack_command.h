// vexilo-cli pack: the archive packer without its window. The project's files are chosen as
// the window chooses them, the list file is written and the archiver runs on it; the command
// waits for the archiver and tells when it fails.
#pragma once

#include <string>
#include <vector>

#include "cli/cli_app.h"

namespace vexilo::cli {

// The command's lines of the help text.
std::string PackUsage();

// args[0] is "pack".
int RunPackCommand(const std::vector<std::string>& args, const Console& console);

}  // namespace vexilo::cli
