// A temporary file that a terminating signal removes. While one exists, SIGTERM, SIGHUP and
// SIGINT unlink every such file and then end the process as their default action would (a
// signal the process ignores stays ignored); the handlers in place before come back when the
// last one is gone. SIGKILL cannot be caught: the writer that replaces files removes the stale
// temporaries it leaves.
#pragma once

#include <string>

namespace vexilo::platform {

class GuardedTemporaryFile {
 public:
  GuardedTemporaryFile() = default;
  // Closes the file and removes it unless it was renamed.
  ~GuardedTemporaryFile();
  GuardedTemporaryFile(const GuardedTemporaryFile&) = delete;
  GuardedTemporaryFile& operator=(const GuardedTemporaryFile&) = delete;

  // Creates a new private file named pattern with its trailing "XXXXXX" replaced, as mkstemp
  // does. False with the system's error text.
  bool Create(const std::string& pattern, std::string* error);
  int fd() const { return fd_; }
  const std::string& path() const { return path_; }

  // Closes the descriptor; false with the system's error text when the close failed.
  bool Close(std::string* error);
  // Renames the file to target, after which it is no longer removed. False with the error text.
  bool RenameTo(const std::string& target, std::string* error);

 private:
  void Release();

  int fd_ = -1;
  int slot_ = -1;
  bool guarded_ = false;
  std::string path_;
};

}  // namespace vexilo::platform
