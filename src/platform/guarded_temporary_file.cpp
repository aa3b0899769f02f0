// The paths live in static buffers that the signal handler reads without locks or allocation;
// registering and releasing them, and installing the handlers, happen under one mutex.
#include "platform/guarded_temporary_file.h"

#include <pthread.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <mutex>

namespace vexilo::platform {
namespace {

constexpr int kSignals[] = {SIGTERM, SIGHUP, SIGINT};
constexpr int kSignalCount = 3;
// Temporary files at one time; a further one goes unguarded (the stale clean-up remains).
constexpr int kSlots = 16;
constexpr std::size_t kPathBytes = 4096;

// A slot's flag is set (release) after its path is written, so a handler on any thread that
// sees the flag (acquire) reads the whole path. Lock-free atomics are safe in a handler.
char gPaths[kSlots][kPathBytes];
std::atomic<int> gInUse[kSlots];

std::mutex gMutex;
int gUsers = 0;
struct sigaction gPrevious[kSignalCount];
bool gInstalled[kSignalCount];

static_assert(std::atomic<int>::is_always_lock_free);

// Only async-signal-safe calls: unlink, sigaction, raise. The raised signal waits until the
// handler returns and then takes its default action.
void RemoveTemporariesAndEnd(int signo) {
  for (int i = 0; i < kSlots; ++i)
    if (gInUse[i].load(std::memory_order_acquire) != 0) ::unlink(gPaths[i]);
  struct sigaction defaults {};
  defaults.sa_handler = SIG_DFL;
  sigemptyset(&defaults.sa_mask);
  ::sigaction(signo, &defaults, nullptr);
  ::raise(signo);
}

sigset_t GuardedSignals() {
  sigset_t set;
  sigemptyset(&set);
  for (int signo : kSignals) sigaddset(&set, signo);
  return set;
}

void InstallHandlers() {
  struct sigaction ours {};
  ours.sa_handler = RemoveTemporariesAndEnd;
  ours.sa_mask = GuardedSignals();
  for (int k = 0; k < kSignalCount; ++k) {
    ::sigaction(kSignals[k], nullptr, &gPrevious[k]);
    const bool ignored =
        (gPrevious[k].sa_flags & SA_SIGINFO) == 0 && gPrevious[k].sa_handler == SIG_IGN;
    gInstalled[k] = !ignored && ::sigaction(kSignals[k], &ours, nullptr) == 0;
  }
}

void RestoreHandlers() {
  for (int k = 0; k < kSignalCount; ++k)
    if (gInstalled[k]) ::sigaction(kSignals[k], &gPrevious[k], nullptr);
}

int FreeSlot() {
  for (int i = 0; i < kSlots; ++i)
    if (gInUse[i].load(std::memory_order_relaxed) == 0) return i;
  return -1;
}

}  // namespace

GuardedTemporaryFile::~GuardedTemporaryFile() {
  Close(nullptr);
  if (!path_.empty()) ::unlink(path_.c_str());
  Release();
}

bool GuardedTemporaryFile::Create(const std::string& pattern, std::string* error) {
  std::lock_guard<std::mutex> lock(gMutex);
  if (gUsers++ == 0) InstallHandlers();
  guarded_ = true;
  // This thread takes none of the signals between the file's creation and its registration.
  const sigset_t guardedSignals = GuardedSignals();
  sigset_t before;
  pthread_sigmask(SIG_BLOCK, &guardedSignals, &before);
  std::string path = pattern;
  fd_ = ::mkstemp(path.data());
  const int code = errno;
  if (fd_ >= 0) {
    path_ = std::move(path);
    slot_ = path_.size() < kPathBytes ? FreeSlot() : -1;
    if (slot_ >= 0) {
      std::memcpy(gPaths[slot_], path_.c_str(), path_.size() + 1);
      gInUse[slot_].store(1, std::memory_order_release);
    }
  }
  pthread_sigmask(SIG_SETMASK, &before, nullptr);
  if (fd_ >= 0) return true;
  if (error != nullptr) *error = std::strerror(code);
  return false;
}

bool GuardedTemporaryFile::Close(std::string* error) {
  if (fd_ < 0) return true;
  const int result = ::close(fd_);
  const int code = errno;
  fd_ = -1;
  if (result == 0) return true;
  if (error != nullptr) *error = std::strerror(code);
  return false;
}

bool GuardedTemporaryFile::RenameTo(const std::string& target, std::string* error) {
  if (::rename(path_.c_str(), target.c_str()) != 0) {
    if (error != nullptr) *error = std::strerror(errno);
    return false;
  }
  // A signal from here on finds the old name gone, which does no harm.
  path_.clear();
  Release();
  return true;
}

void GuardedTemporaryFile::Release() {
  if (!guarded_) return;
  std::lock_guard<std::mutex> lock(gMutex);
  if (slot_ >= 0) gInUse[slot_].store(0, std::memory_order_release);
  slot_ = -1;
  guarded_ = false;
  if (--gUsers == 0) RestoreHandlers();
}

}  // namespace vexilo::platform
