// vexilo-cli constants [--file NAME] [--comment-out] [--output FILE.BAS] PROJECT: analyses the
// project and writes the constants module of one of its text Basic files, as the window's
// generator does, to standard output or a file.
#pragma once

#include <string>
#include <vector>

#include "cli/cli_app.h"

namespace vexilo::cli {

// args[0] is "constants".
int RunConstantsCommand(const std::vector<std::string>& args, const Console& console);

}  // namespace vexilo::cli
