// Starting programs with posix_spawnp. Waiting polls the child every 30 ms (reading its output
// meanwhile) so the caller's window can go on processing events.
#include "platform/process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <system_error>
#include <thread>

extern char** environ;

namespace vexilo::platform {
namespace {

// The longest single sleep in both waiting loops, and so about how late the end of a child is
// noticed.
constexpr int kPollSliceMs = 30;

using Clock = std::chrono::steady_clock;

// The spawn attributes and file actions of one start, released on every path out.
class SpawnSetup {
 public:
  SpawnSetup() {
    posix_spawn_file_actions_init(&actions_);
    posix_spawnattr_init(&attr_);
  }
  ~SpawnSetup() {
    posix_spawn_file_actions_destroy(&actions_);
    posix_spawnattr_destroy(&attr_);
  }
  SpawnSetup(const SpawnSetup&) = delete;
  SpawnSetup& operator=(const SpawnSetup&) = delete;

  posix_spawn_file_actions_t* actions() { return &actions_; }
  posix_spawnattr_t* attr() { return &attr_; }

 private:
  posix_spawn_file_actions_t actions_;
  posix_spawnattr_t attr_;
};

// Setting -1 makes a second call harmless: WaitForChild may close the pipe early at the end of the
// output and calls this again after its loop.
void CloseFd(int* fd) {
  if (*fd >= 0) ::close(*fd);
  *fd = -1;
}

// Takes the raw waitpid status, not an exit code: exit(3) gives 3, a child killed by a signal
// gives -1.
int ExitCodeOf(int status) {
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Reads what is waiting on fd; false at the end of the output.
bool ReadAvailable(int fd, std::string* output) {
  // One call does one read of at most 4096 bytes, so longer output needs the callers' loops.
  char chunk[4096];
  const ssize_t n = ::read(fd, chunk, sizeof chunk);
  if (n > 0) {
    output->append(chunk, static_cast<std::size_t>(n));
    return true;
  }
  // An interrupted read counts as "more may come" and the caller tries again; end of file (n is 0)
  // and other errors give false.
  return n < 0 && errno == EINTR;
}

// Waits for pid; reads its output from outFd (or -1) meanwhile.
void WaitForChild(int pid, int outFd, bool ownGroup, const ProcessOptions& options,
                  ProcessResult* result) {
  // With a negative timeout the deadline below is computed but not looked at.
  const bool limited = options.timeoutMs >= 0;
  const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(options.timeoutMs);
  bool exited = false;
  int status = 0;
  while (true) {
    if (!exited) {
      const int r = ::waitpid(pid, &status, WNOHANG);
      // A waitpid failure other than EINTR, such as ECHILD when the child was collected elsewhere,
      // also ends the wait; otherwise the loop would go on for a child that can no longer be
      // reported.
      if (r == pid || (r < 0 && errno != EINTR)) {
        exited = true;
        // -1 marks "no status known" and is tested before ExitCodeOf at the end.
        if (r < 0) status = -1;
      }
    }
    if (exited) {
      // What the program wrote before it ended; a process it left running may hold the pipe
      // open, so nothing more is waited for.
      pollfd p{outFd, POLLIN, 0};
      // The zero timeout makes poll return at once, so this drains what is buffered and stops when
      // the pipe is empty or at its end.
      while (outFd >= 0 && ::poll(&p, 1, 0) > 0 && ReadAvailable(outFd, options.output)) {
      }
      break;
    }
    int slice = kPollSliceMs;
    if (limited) {
      const auto left =
          std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
      // A negative pid in kill addresses the whole process group, which is valid here because the
      // child was started as leader of its own. SIGKILL cannot be caught, so the blocking waitpid
      // that follows just collects the child.
      if (left <= 0) {
        ::kill(ownGroup ? -pid : pid, SIGKILL);
        while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
        result->timedOut = true;
        status = -1;
        break;
      }
      // The last sleep is shortened to meet the deadline: with 12 ms left the slice is 12, with
      // 500 ms left it stays 30.
      slice = static_cast<int>(std::min<long long>(slice, left));
    }
    if (outFd >= 0) {
      pollfd p{outFd, POLLIN, 0};
      // A pipe at its end makes poll return immediately each time, so it is closed here; later
      // rounds take the plain sleep below instead of spinning until the child exits.
      if (::poll(&p, 1, slice) > 0 && !ReadAvailable(outFd, options.output)) CloseFd(&outFd);
    } else {
      ::poll(nullptr, 0, slice);
    }
    // Runs on the waiting thread between two looks at the child, so a slow hook delays both the
    // reading and the timeout.
    if (options.whileWaiting) options.whileWaiting();
  }
  CloseFd(&outFd);
  result->exitCode = status == -1 ? -1 : ExitCodeOf(status);
}

}  // namespace

bool StartProgram(const std::vector<std::string>& argv, const ProcessOptions& options,
                  ProcessResult* result) {
  ProcessResult ignored;
  // Lets the rest of the function write to result without testing for null.
  if (result == nullptr) result = &ignored;
  *result = ProcessResult();
  if (argv.empty() || argv[0].empty()) {
    result->error = std::strerror(ENOENT);
    return false;
  }
  std::vector<char*> args;
  args.reserve(argv.size() + 1);
  // The pointers borrow the strings of argv, which must stay unchanged until posix_spawnp returns.
  // The list has to end with a null pointer.
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);

  SpawnSetup setup;
  if (!options.workingDir.empty()) {
    posix_spawn_file_actions_addchdir_np(setup.actions(), options.workingDir.c_str());
  }
  const bool capture = options.wait && options.output != nullptr;
  int pipeFds[2] = {-1, -1};
  if (capture) {
    // Close-on-exec keeps both pipe ends out of the started program; the copy that dup2 makes on
    // its standard output does not carry the flag and stays open.
    if (::pipe2(pipeFds, O_CLOEXEC) != 0) {
      result->error = std::strerror(errno);
      return false;
    }
    posix_spawn_file_actions_adddup2(setup.actions(), pipeFds[1], STDOUT_FILENO);
  }
  // A child that may have to be killed gets a process group of its own, so whatever it
  // starts goes with it.
  const bool ownGroup = options.wait && options.timeoutMs >= 0;
  // The mask and default-signal attributes set below take effect only with these flags. An ignored
  // SIGPIPE and a blocked signal would otherwise be inherited through exec.
  short flags = POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF;
  if (ownGroup) {
    flags |= POSIX_SPAWN_SETPGROUP;
    // Group 0 means a new group whose id is the child's own pid; WaitForChild relies on that when
    // it kills -pid.
    posix_spawnattr_setpgroup(setup.attr(), 0);
  }
  sigset_t noSignals;
  sigemptyset(&noSignals);
  posix_spawnattr_setsigmask(setup.attr(), &noSignals);
  sigset_t defaults;
  sigemptyset(&defaults);
  sigaddset(&defaults, SIGPIPE);
  posix_spawnattr_setsigdefault(setup.attr(), &defaults);
  posix_spawnattr_setflags(setup.attr(), flags);

  pid_t pid = -1;
  // posix_spawnp returns the error number instead of setting errno, hence strerror(rc) below.
  const int rc = posix_spawnp(&pid, args[0], setup.actions(), setup.attr(), args.data(), environ);
  // The parent must drop its write end before reading: while it is open the pipe never reports the
  // end of the output.
  CloseFd(&pipeFds[1]);
  if (rc != 0) {
    CloseFd(&pipeFds[0]);
    result->error = std::strerror(rc);
    return false;
  }
  result->started = true;
  result->pid = pid;
  // WaitForChild takes over the read end and closes it; without capture it is -1. When not
  // waiting, the child is still uncollected and its pid is the caller's to wait for.
  if (options.wait) WaitForChild(pid, pipeFds[0], ownGroup, options, result);
  return true;
}

// The child is looked at before the clock, so a timeout of 0 makes exactly one check without
// sleeping. On false *exitCode is left untouched.
bool WaitForExit(int pid, int timeoutMs, const std::function<void()>& whileWaiting, int* exitCode) {
  const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
  while (true) {
    int status = 0;
    const int r = ::waitpid(pid, &status, WNOHANG);
    if (r == pid || (r < 0 && errno != EINTR)) {
      *exitCode = r == pid ? ExitCodeOf(status) : -1;
      return true;
    }
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    if (left <= 0) return false;
    ::poll(nullptr, 0, static_cast<int>(std::min<long long>(kPollSliceMs, left)));
    if (whileWaiting) whileWaiting();
  }
}

void CollectWhenEnded(int pid) {
  // waitpid gives 0 and negative values a wider meaning (a process group or every child), so they
  // must not reach it.
  if (pid <= 0) return;
  // pid is captured by value because the detached thread outlives this call.
  const auto collect = [pid] {
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
  };
  try {
    std::thread(collect).detach();
  } catch (const std::system_error&) {
    // Without a thread the program stays a zombie until this process ends, as it would
    // have anyway; nothing else goes wrong.
  }
}

std::string FindProgramOnPath(std::string_view name, std::string_view searchPath) {
  const auto isProgram = [](const std::string& path) {
    // Directories often have the execute bit too, so the regular-file test is needed besides
    // access. stat follows links, so a link to a program counts.
    struct stat st;
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) &&
           ::access(path.c_str(), X_OK) == 0;
  };
  if (name.empty()) return {};
  if (name.find('/') != std::string_view::npos) {
    std::string path(name);
    return isProgram(path) ? path : std::string();
  }
  std::size_t start = 0;
  // With <= an empty last element is still visited: for "/bin:" start becomes 5, equal to the
  // size, and the current directory is tried; an empty searchPath gives that one element too.
  while (start <= searchPath.size()) {
    std::size_t end = searchPath.find(':', start);
    if (end == std::string_view::npos) end = searchPath.size();
    std::string dir(searchPath.substr(start, end - start));
    if (dir.empty()) dir = ".";
    std::string candidate = dir;
    if (candidate.back() != '/') candidate += '/';
    candidate.append(name);
    if (isProgram(candidate)) return candidate;
    start = end + 1;
  }
  return {};
}

}  // namespace vexilo::platform
