// The console program's commands, runnable in-process: arguments in, text out, exit status
// back.
#pragma once

#include <csignal>
#include <ostream>
#include <string>
#include <vector>

#include "platform/host_files.h"

namespace vexilo::cli {

inline constexpr int kExitOk = 0;
inline constexpr int kExitFailed = 1;  // the project could not be read or saved
inline constexpr int kExitUsage = 2;
inline constexpr int kExitStopped = 130;  // the run was interrupted ("User Break")

struct Console {
  std::ostream& out;
  std::ostream& err;
  bool terminal = false;                             // standard error is a terminal
  const volatile std::sig_atomic_t* stop = nullptr;  // set by Ctrl-C
  // The environment the host file layer is given; null: the process's. Tests run commands
  // in-process with a current directory of their own.
  const platform::HostEnvironment* environment = nullptr;
  // The threads an analysis reads files on (--jobs); 0: one per core.
  int jobs = 0;

  platform::HostEnvironment Environment() const {
    return environment != nullptr ? *environment : platform::HostEnvironment::FromProcess();
  }
};

int RunCli(const std::vector<std::string>& args, const Console& console);

}  // namespace vexilo::cli
