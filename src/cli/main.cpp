// vexilo-cli: the console program over the analysis engine.
#include <unistd.h>

#include <csignal>
#include <iostream>

#include "cli/cli_app.h"
#include "platform/thread_stacks.h"

namespace {

// Ctrl-C is the Stop button: the engine polls this flag at its designed points.
volatile std::sig_atomic_t stopRequested = 0;

void RequestStop(int) {
  stopRequested = 1;
}

}  // namespace

int main(int argc, char** argv) {
  vexilo::platform::SetDefaultThreadStack(vexilo::platform::kWorkerThreadStack);
  std::ios::sync_with_stdio(false);
  struct sigaction action {};
  action.sa_handler = RequestStop;
  sigemptyset(&action.sa_mask);
  sigaction(SIGINT, &action, nullptr);
  const std::vector<std::string> args(argv + 1, argv + argc);
  const vexilo::cli::Console console{std::cout, std::cerr, ::isatty(STDERR_FILENO) == 1,
                                     &stopRequested};
  const int status = vexilo::cli::RunCli(args, console);
  std::cout.flush();
  // Output that did not reach standard output (a full disk, a closed pipe) is no success.
  if (!std::cout && status == vexilo::cli::kExitOk) {
    std::cerr << "vexilo-cli: Error writing standard output\n";
    return vexilo::cli::kExitFailed;
  }
  return status;
}
