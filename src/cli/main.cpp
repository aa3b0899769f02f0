// vexilo-cli: the console program over the analysis engine.
#include <iostream>

#include "cli/cli_app.h"

int main(int argc, char** argv) {
  std::ios::sync_with_stdio(false);
  const std::vector<std::string> args(argv + 1, argv + argc);
  const int status = vexilo::cli::RunCli(args, std::cout, std::cerr);
  std::cout.flush();
  return status;
}
