// Watching an archiver started without waiting: WaitForExit polls it, so the caller (a window
// timer or the console program) decides how long to wait each time.
#include "tools/archiver_run.h"

#include <utility>

#include "platform/process.h"

namespace vexilo::tools {

ArchiverRun::~ArchiverRun() {
  // pid_ is positive only from a successful Start until Ended sees the exit, so a run already
  // waited for is not handed over again.
  if (pid_ > 0) platform::CollectWhenEnded(pid_);
}

bool ArchiverRun::Start(platform::ProgramLauncher& launcher, const std::vector<std::string>& argv,
                        std::string* message) {
  program_ = argv.empty() ? std::string() : argv.front();
  if (program_.empty()) {
    *message = "No archiver command is given.";
    return false;
  }
  pid_ = launcher.StartWatched(argv, platform::ShowMode::NoActivate);
  if (pid_ > 0) return true;
  if (launcher.problem() == platform::LaunchProblem::ProgramMissing)
    *message =
        "Cannot start the archiver " + program_ + ": it is not installed or not on the path.";
  else
    *message = "Cannot start the archiver " + program_ + ": " + launcher.startError();
  return false;
}

bool ArchiverRun::Ended(int waitMs, std::string* message) {
  message->clear();
  // No process is being watched. A failure is told only by the call that saw the exit; later calls
  // return true with an empty message.
  if (pid_ <= 0) return true;
  int exitCode = 0;
  if (!platform::WaitForExit(pid_, waitMs, {}, &exitCode)) return false;
  // Forgets the process before the exit code is judged, so that neither the destructor nor a later
  // call uses its id again.
  pid_ = -1;
  if (exitCode == 0) return true;
  *message = exitCode < 0 ? "The archiver " + program_ + " was stopped before it ended"
                          : "The archiver " + program_ + " ended with exit status " +
                                std::to_string(exitCode);
  *message += "; the archive " + archivePath_ + " may be missing or incomplete.";
  return true;
}

bool ArchiverRun::Wait(std::string* message) {
  // Waits in rounds of up to a second. Ended clears the message each time, so text left afterwards
  // means failure.
  while (!Ended(1000, message)) {
  }
  return message->empty();
}

}  // namespace vexilo::tools
