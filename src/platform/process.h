// Starting other programs: an argument list handed to posix_spawnp, never a shell, so a path
// with blanks or hyphens stays one argument. Optionally waits, with a timeout and its output.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace vexilo::platform {

struct ProcessOptions {
  // The program's working directory; empty: the caller's. The caller's own directory is
  // never changed.
  std::string workingDir;
  // Return only after the program has ended.
  bool wait = false;
  // When waiting: receives the program's standard output (otherwise it is inherited).
  std::string* output = nullptr;
  // When waiting: the program (and what it started in its process group) is killed after
  // this many milliseconds; negative means no limit.
  int timeoutMs = -1;
  // When waiting: called about every 30 ms, so a window can process its events.
  std::function<void()> whileWaiting;
};

struct ProcessResult {
  bool started = false;
  int pid = -1;
  // When waited for: the exit status, or -1 when the program ended by a signal.
  int exitCode = -1;
  bool timedOut = false;
  // The system's error text when the program could not be started.
  std::string error;
};

// Starts argv[0] with argv as its arguments; a name without "/" is searched along the
// process's PATH. False, with the system's error text in result->error, when nothing started.
bool StartProgram(const std::vector<std::string>& argv, const ProcessOptions& options,
                  ProcessResult* result);

// Waits up to timeoutMs for a program started without waiting, calling whileWaiting about
// every 30 ms. True once it has ended and been collected, with its exit code (-1 when a signal
// ended it, or when it is no child of this process); false while it still runs.
bool WaitForExit(int pid, int timeoutMs, const std::function<void()>& whileWaiting, int* exitCode);

// Collects a program left running as soon as it ends, so that it stays no zombie: a thread of
// its own waits for that one process. No signal handler is installed and no other child is
// waited for, so child processes started elsewhere in the program are not disturbed.
void CollectWhenEnded(int pid);

// The path of the executable file `name` in the directories of `searchPath` (split at ":",
// an empty element meaning the current directory); a name holding "/" is checked as it is.
// Empty when there is none.
std::string FindProgramOnPath(std::string_view name, std::string_view searchPath);

}  // namespace vexilo::platform
