// vexilo-cli export html --output DIR [--code-page N] PROJECT: the browsable site of the
// analysed project.
#pragma once

#include <string>
#include <vector>

#include "cli/cli_app.h"

namespace vexilo::cli {

// The command's part of the help text.
std::string ExportHtmlUsage();

// args[0] is "html", the options and the project follow (the shape of every export kind). A
// usage error prints its problem and returns kExitUsage.
int RunExportHtml(const std::vector<std::string>& args, const Console& console);

}  // namespace vexilo::cli
