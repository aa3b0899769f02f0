// The temporary file is named as mkstemp names it (TARGET.XXXXXX), which is also the pattern
// the clean-up of stale temporaries looks for.
#include "platform/file_replacement.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <ctime>

#include "platform/guarded_temporary_file.h"
#include "platform/regular_file.h"

namespace vexilo::platform {
namespace {

// A temporary this old belongs to no save still running.
constexpr std::time_t kStaleSeconds = 60;
constexpr std::size_t kTemporaryLetters = 6;

bool Fail(std::string* error, std::string text) {
  if (error != nullptr) *error = std::move(text);
  return false;
}

// 0, or the error number of the failed write.
int WriteAll(int fd, std::string_view contents) {
  std::size_t written = 0;
  while (written < contents.size()) {
    const ssize_t n = ::write(fd, contents.data() + written, contents.size() - written);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return n < 0 ? errno : EIO;
    written += static_cast<std::size_t>(n);
  }
  return 0;
}

// A file system that cannot sync has nothing more to write out.
bool Synced(int fd) {
  return ::fsync(fd) == 0 || errno == EINVAL || errno == ENOTSUP;
}

// The directory part of path with its final "/", or empty for the current directory.
std::string DirectoryPrefix(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

void SyncDirectory(const std::string& prefix) {
  const int fd = ::open(prefix.empty() ? "." : prefix.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  Synced(fd);
  ::close(fd);
}

// The old file's mode and owner, or for a new file the mode a plain create would give (mkstemp
// makes the file private).
void KeepAttributes(int fd, const struct stat* old) {
  if (old == nullptr) {
    const mode_t mask = ::umask(0);
    ::umask(mask);
    ::fchmod(fd, 0666 & ~mask);
    return;
  }
  if (old->st_uid != ::geteuid() || old->st_gid != ::getegid()) {
    if (::fchown(fd, old->st_uid, old->st_gid) != 0) {
      // Only the owner's groups or a privileged process may give a file away; keep ours.
    }
  }
  ::fchmod(fd, old->st_mode & 07777);
}

bool IsLetterOrDigit(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

}  // namespace

void RemoveStaleTemporaries(const std::string& target) {
  const std::string prefix = DirectoryPrefix(target);
  const std::string stem = target.substr(prefix.size()) + ".";
  DIR* dir = ::opendir(prefix.empty() ? "." : prefix.c_str());
  if (dir == nullptr) return;
  const std::time_t now = std::time(nullptr);
  while (const dirent* entry = ::readdir(dir)) {
    const std::string_view name(entry->d_name);
    if (name.size() != stem.size() + kTemporaryLetters || !name.starts_with(stem)) continue;
    const std::string_view letters = name.substr(stem.size());
    if (!std::all_of(letters.begin(), letters.end(), IsLetterOrDigit)) continue;
    struct stat st;
    if (::fstatat(::dirfd(dir), entry->d_name, &st, AT_SYMLINK_NOFOLLOW) == 0 &&
        S_ISREG(st.st_mode) && st.st_uid == ::geteuid() && st.st_mtime < now - kStaleSeconds) {
      ::unlinkat(::dirfd(dir), entry->d_name, 0);
    }
  }
  ::closedir(dir);
}

bool ReplaceFileContents(const std::string& hostPath, std::string_view contents,
                         std::string* error) {
  const std::string target = FollowLinks(hostPath);
  struct stat old;
  const bool exists = ::stat(target.c_str(), &old) == 0;
  if (!exists && errno != ENOENT) return Fail(error, std::strerror(errno));
  if (exists && !S_ISREG(old.st_mode))
    return Fail(error, RefusedOutputText(hostPath, target, old.st_mode));
  RemoveStaleTemporaries(target);

  GuardedTemporaryFile temp;
  if (!temp.Create(target + ".XXXXXX", error)) return false;
  KeepAttributes(temp.fd(), exists ? &old : nullptr);
  if (const int code = WriteAll(temp.fd(), contents); code != 0)
    return Fail(error, std::strerror(code));
  if (!Synced(temp.fd())) return Fail(error, std::strerror(errno));
  if (!temp.Close(error)) return false;
  // Whatever took the name meanwhile and is no regular file is not replaced either.
  struct stat now;
  if (::lstat(target.c_str(), &now) == 0 && !S_ISREG(now.st_mode))
    return Fail(error, RefusedOutputText(hostPath, target, now.st_mode));
  if (!temp.RenameTo(target, error)) return false;
  SyncDirectory(DirectoryPrefix(target));
  return true;
}

}  // namespace vexilo::platform
