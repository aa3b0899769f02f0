// vexilo-cli's commands run in the test's own process, with no Wine prefix to find libraries
// in, and what they wrote and returned.
#pragma once

#include <sstream>
#include <string>
#include <vector>

#include "cli/cli_app.h"
#include "platform/host_files.h"

namespace vexilo::testing {

struct CliRun {
  int status;
  std::string out, err;
};

// currentDir is where relative paths start; empty: the process's current directory.
inline CliRun RunCliIn(const std::string& currentDir, const std::vector<std::string>& args) {
  std::ostringstream out, err;
  const platform::HostEnvironment environment{"/nonexistent-wine-prefix", "", currentDir};
  cli::Console console{out, err};
  console.environment = &environment;
  const int status = cli::RunCli(args, console);
  return {status, out.str(), err.str()};
}

}  // namespace vexilo::testing
