// One run of an archiver: started without waiting, watched for how it ends, so that a
// program that cannot be started or that fails is reported instead of passing unseen.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "platform/program_launcher.h"

namespace vexilo::tools {

class ArchiverRun {
 public:
  // archivePath: the archive the run writes, named in its messages.
  explicit ArchiverRun(std::string archivePath) : archivePath_(std::move(archivePath)) {}
  // A run still going is collected when it ends, unwatched.
  ~ArchiverRun();
  ArchiverRun(const ArchiverRun&) = delete;
  ArchiverRun& operator=(const ArchiverRun&) = delete;

  // Starts argv (the program first); false with the message when it cannot be started.
  bool Start(platform::ProgramLauncher& launcher, const std::vector<std::string>& argv,
             std::string* message);
  // Waits up to waitMs for the run to end; true once it has, with *message empty when it
  // succeeded and telling how it failed otherwise.
  bool Ended(int waitMs, std::string* message);
  // Waits until the run ends; true when it succeeded.
  bool Wait(std::string* message);

 private:
  std::string archivePath_;
  std::string program_;
  int pid_ = -1;
};

}  // namespace vexilo::tools
