// Regular files only: every open checks the path first and the descriptor after it; reads and
// writes start in non-blocking mode, which is cleared once the file is known to be regular.
#include "platform/regular_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <exception>

namespace vexilo::platform {
namespace {

// Links followed before giving up, as the kernel does (ELOOP).
constexpr int kMaxLinkHops = 40;

// Returns false in every case so that callers can write "return Fail(...)"; a null error just
// drops the text.
bool Fail(std::string* error, std::string text) {
  if (error != nullptr) *error = std::move(text);
  return false;
}

bool ClearNonBlocking(int fd) {
  // Clears this one flag and writes the others back, so O_APPEND survives.
  const int flags = ::fcntl(fd, F_GETFL);
  return flags >= 0 && ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) == 0;
}

// The descriptor of an existing file or of one created where nothing was; -1 with errno, or
// with *refused set to the mode of what stands there when it is not a regular file. Something
// that appears between the look and the creation is looked at again.
int OpenForWriting(const std::string& target, OutputOpening opening, int flags, mode_t* refused) {
  // Files may appear or vanish between stat and open; three rounds handle that without looping
  // forever against a process that keeps changing the path.
  for (int attempt = 0; attempt < 3; ++attempt) {
    struct stat st;
    if (::stat(target.c_str(), &st) == 0) {
      if (!S_ISREG(st.st_mode)) {
        *refused = st.st_mode;
        return -1;
      }
      // ENOENT here means the file vanished after stat; unless it had to exist, the next round
      // tries to create it.
      const int fd = ::open(target.c_str(), flags);
      if (fd >= 0 || errno != ENOENT || opening == OutputOpening::Existing) return fd;
    } else if (errno != ENOENT || opening == OutputOpening::Existing) {
      return -1;
    } else {
      // O_EXCL makes the open fail with EEXIST when something has appeared meanwhile, so it is not
      // opened unexamined; the next round checks its type first.
      const int fd = ::open(target.c_str(), flags | O_CREAT | O_EXCL, 0666);
      if (fd >= 0 || errno != EEXIST) return fd;
    }
  }
  return -1;
}

}  // namespace

const char* FileKindName(mode_t mode) {
  if (S_ISREG(mode)) return "a regular file";
  if (S_ISDIR(mode)) return "a directory";
  if (S_ISFIFO(mode)) return "a FIFO";
  if (S_ISCHR(mode)) return "a character device";
  if (S_ISBLK(mode)) return "a block device";
  if (S_ISSOCK(mode)) return "a socket";
  if (S_ISLNK(mode)) return "a symbolic link";
  return "a special file";
}

std::string NotRegularFileError(mode_t mode) {
  return std::string("Is ") + FileKindName(mode);
}

// A link "out" to /dev/null gives: 'out' is a link to '/dev/null', a character device, not a
// regular file.
std::string RefusedOutputText(const std::string& hostPath, const std::string& target, mode_t mode) {
  std::string text = "'" + hostPath + "' is ";
  if (target != hostPath) text += "a link to '" + target + "', ";
  return text + FileKindName(mode) + ", not a regular file";
}

// Follows links in the last path component. A dangling link yields the missing target, which
// matters because O_EXCL refuses to create a file through a link.
std::string FollowLinks(const std::string& hostPath) {
  std::string path = hostPath;
  for (int hop = 0; hop < kMaxLinkHops; ++hop) {
    struct stat st;
    if (::lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return path;
    // One byte more than the reported length, so that a completely filled buffer reveals a link
    // that has grown and may be cut off. Some file systems report size 0 for links; these get 256
    // bytes.
    std::string target(static_cast<std::size_t>(st.st_size > 0 ? st.st_size : 255) + 1, '\0');
    const ssize_t n = ::readlink(path.c_str(), target.data(), target.size());
    if (n <= 0 || static_cast<std::size_t>(n) >= target.size()) return path;
    target.resize(static_cast<std::size_t>(n));
    const std::size_t slash = path.rfind('/');
    // A relative target counts from the link's directory: "/data/out" pointing to "logs/a" becomes
    // "/data/logs/a".
    if (target.front() != '/' && slash != std::string::npos)
      target = path.substr(0, slash + 1) + target;
    path = std::move(target);
  }
  // For a circle of links the result is still a link, and a later stat reports the error.
  return path;
}

// Tells beforehand whether an output path would be refused. A path that cannot be examined gives
// no refusal, which leaves the error to the actual open.
std::string OutputRefusal(const std::string& hostPath) {
  const std::string target = FollowLinks(hostPath);
  struct stat st;
  if (::stat(target.c_str(), &st) != 0 || S_ISREG(st.st_mode)) return {};
  return RefusedOutputText(hostPath, target, st.st_mode);
}

bool ReadRegularFile(const std::string& hostPath, std::string* contents, std::string* error) {
  contents->clear();
  RegularFileReader file;
  if (!file.Open(hostPath, error)) return false;
  try {
    // The size comes from the file, so the allocation may throw; that is reported like any other
    // read error.
    contents->resize(static_cast<std::size_t>(file.Size()));
  } catch (const std::exception&) {
    contents->clear();
    return Fail(error, std::strerror(ENOMEM));
  }
  const int64_t got = file.ReadAt(0, contents->data(), file.Size(), error);
  if (got < 0) {
    contents->clear();
    return false;
  }
  // Drops the zero-filled rest when the file turned out shorter than at opening.
  contents->resize(static_cast<std::size_t>(got));
  return true;
}

RegularFileReader::~RegularFileReader() {
  Close();
}

void RegularFileReader::Close() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  size_ = 0;
}

bool RegularFileReader::Open(const std::string& hostPath, std::string* error) {
  // Closing first means that a failed Open leaves the reader closed, not on its previous file.
  Close();
  struct stat st;
  if (::stat(hostPath.c_str(), &st) != 0) return Fail(error, std::strerror(errno));
  if (!S_ISREG(st.st_mode)) return Fail(error, NotRegularFileError(st.st_mode));
  // Should a FIFO have replaced the file since stat, O_NONBLOCK keeps open from hanging until a
  // writer comes, and O_NOCTTY keeps a terminal from becoming the controlling one.
  const int fd = ::open(hostPath.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
  if (fd < 0) return Fail(error, std::strerror(errno));
  std::string failure;
  // fstat examines what was really opened, whatever has happened to the path since the first
  // check.
  if (::fstat(fd, &st) != 0) {
    failure = std::strerror(errno);
  } else if (!S_ISREG(st.st_mode)) {
    failure = NotRegularFileError(st.st_mode);
  } else if (!ClearNonBlocking(fd)) {
    failure = std::strerror(errno);
  }
  if (!failure.empty()) {
    ::close(fd);
    return Fail(error, std::move(failure));
  }
  fd_ = fd;
  // Reads are limited to this size, so data appended later is not seen.
  size_ = st.st_size;
  return true;
}

int64_t RegularFileReader::ReadAt(int64_t offset, char* into, int64_t count,
                                  std::string* error) const {
  if (fd_ < 0) {
    Fail(error, std::strerror(EBADF));
    return -1;
  }
  if (offset < 0 || offset >= size_ || count <= 0) return 0;
  // With size 100, offset 90 and count 50 this leaves 10, and offset + count cannot overflow.
  count = std::min(count, size_ - offset);
  int64_t got = 0;
  while (got < count) {
    // pread leaves the descriptor's position alone, so calls do not affect each other. It may
    // return less than asked, hence the loop.
    const ssize_t n = ::pread(fd_, into + got, static_cast<std::size_t>(count - got), offset + got);
    if (n > 0) {
      got += n;
    } else if (n == 0) {
      break;  // the file shrank since it was opened
    } else if (errno != EINTR) {
      Fail(error, std::strerror(errno));
      return -1;
    }
  }
  return got;
}

int OpenRegularForWriting(const std::string& hostPath, OutputOpening opening, std::string* error) {
  const std::string target = FollowLinks(hostPath);
  int flags = O_CLOEXEC | O_NOCTTY | O_NONBLOCK;
  // O_TRUNC is left out on purpose of order: Replace empties the file with ftruncate further down,
  // after fstat has shown it to be regular.
  flags |= opening == OutputOpening::Existing ? O_RDWR : O_WRONLY;
  if (opening == OutputOpening::Append) flags |= O_APPEND;
  mode_t refused = 0;
  const int fd = OpenForWriting(target, opening, flags, &refused);
  if (fd < 0) {
    // A mode always has type bits, so a nonzero value means something other than a regular file
    // stood there; otherwise errno tells the reason.
    Fail(error, refused != 0 ? RefusedOutputText(hostPath, target, refused)
                             : std::string(std::strerror(errno != 0 ? errno : EIO)));
    return -1;
  }
  struct stat st;
  int failure = 0;
  if (::fstat(fd, &st) != 0) {
    failure = errno;
  } else if (!S_ISREG(st.st_mode)) {
    ::close(fd);
    Fail(error, RefusedOutputText(hostPath, target, st.st_mode));
    return -1;
  } else if (!ClearNonBlocking(fd) ||
             (opening == OutputOpening::Replace && ::ftruncate(fd, 0) != 0)) {
    // Saved before close, which may overwrite errno.
    failure = errno;
  }
  // The open descriptor now belongs to the caller, who has to close it.
  if (failure == 0) return fd;
  ::close(fd);
  Fail(error, std::strerror(failure));
  return -1;
}

}  // namespace vexilo::platform
