// The host file layer: drive letters mapped into the Wine prefix and DOS names matched to the
// real entries case-insensitively. This layer sits below the engine and needs nothing from it.
#include "platform/host_files.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <utility>

namespace vexilo::platform {
namespace {

char LowerAscii(char c) {
  return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c;
}

bool IsAsciiLetter(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

bool PathExists(const std::string& path) {
  struct stat st;
  return ::stat(path.c_str(), &st) == 0;
}

bool IsDirectoryPath(const std::string& path) {
  struct stat st;
  return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

std::string Join(const std::string& dir, std::string_view name) {
  std::string out = dir;
  if (!out.empty() && out.back() != '/') out += '/';
  out += name;
  return out;
}

}  // namespace

HostEnvironment HostEnvironment::FromProcess() {
  HostEnvironment env;
  const char* prefix = std::getenv("WINEPREFIX");
  const char* home = std::getenv("HOME");
  if (prefix != nullptr && *prefix != '\0') {
    env.winePrefix = prefix;
  } else if (home != nullptr && *home != '\0') {
    env.winePrefix = std::string(home) + "/.wine";
  }
  if (const char* path = std::getenv("PATH")) env.searchPath = path;
  return env;
}

HostFiles::HostFiles(HostEnvironment env) : env_(std::move(env)) {}

// The entry of dir that equals name ignoring ASCII case; of several, the first in byte order,
// so that the same tree always resolves the same way. Empty when there is none.
std::string HostFiles::FindEntryIgnoringCase(const std::string& dir, std::string_view name) const {
  const std::string key = dir.empty() ? "." : dir;
  struct stat st;
  if (::stat(key.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return {};
  const int64_t modifiedNs =
      static_cast<int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
  auto found = listings_.find(key);
  if (found == listings_.end() || found->second.modifiedNs != modifiedNs ||
      found->second.device != st.st_dev || found->second.inode != st.st_ino) {
    Listing listing;
    listing.device = st.st_dev;
    listing.inode = st.st_ino;
    listing.modifiedNs = modifiedNs;
    if (DIR* handle = ::opendir(key.c_str())) {
      while (const dirent* entry = ::readdir(handle)) {
        const std::string entryName(entry->d_name);
        if (entryName == "." || entryName == "..") continue;
        std::string lower = entryName;
        for (char& c : lower) c = LowerAscii(c);
        auto [it, added] = listing.byLowerName.emplace(std::move(lower), entryName);
        if (!added && entryName < it->second) it->second = entryName;
      }
      ::closedir(handle);
    }
    found = listings_.insert_or_assign(key, std::move(listing)).first;
  }
  std::string lower(name);
  for (char& c : lower) c = LowerAscii(c);
  const auto entry = found->second.byLowerName.find(lower);
  return entry == found->second.byLowerName.end() ? std::string() : entry->second;
}

// A drive's directory in the prefix: the prefix's own device link when there is one, else
// drive_c for C:. A drive the prefix lacks still maps below it, so it is simply not found.
std::string HostFiles::DriveRoot(char letter) const {
  if (env_.winePrefix.empty()) return {};
  const char lower = LowerAscii(letter);
  std::string device = env_.winePrefix + "/dosdevices/" + lower + ":";
  if (PathExists(device) || lower != 'c') return device;
  return env_.winePrefix + "/drive_c";
}

// Appends the "/"-separated components of rest to base, each matched exactly first and then
// ignoring case. From the first component that matches nothing on, the text stays as written.
std::string HostFiles::ResolveUnder(std::string base, std::string_view rest) const {
  const bool trailingSlash = !rest.empty() && rest.back() == '/';
  bool matching = true;
  while (!rest.empty()) {
    const std::size_t slash = rest.find('/');
    const std::string_view component = rest.substr(0, slash);
    rest = slash == std::string_view::npos ? std::string_view() : rest.substr(slash + 1);
    if (component.empty()) continue;  // doubled separator
    std::string next = Join(base, component);
    if (matching && component != "." && component != ".." && !PathExists(next)) {
      const std::string entry = FindEntryIgnoringCase(base, component);
      if (entry.empty()) {
        matching = false;
      } else {
        next = Join(base, entry);
      }
    }
    base = std::move(next);
  }
  if (trailingSlash && !base.empty() && base.back() != '/') base += '/';
  return base;
}

std::string HostFiles::Resolve(std::string_view path) const {
  std::string unified(path);
  for (char& c : unified)
    if (c == '\\') c = '/';
  std::string_view rest(unified);
  if (rest.size() >= 2 && rest[1] == ':' && IsAsciiLetter(rest[0])) {
    // Without a prefix there is nowhere to map a drive to; the empty path never exists.
    const std::string root = DriveRoot(rest[0]);
    if (root.empty()) return {};
    return ResolveUnder(root, rest.substr(2));
  }
  if (!rest.empty() && rest.front() == '/') return ResolveUnder("/", rest);
  return ResolveUnder(env_.currentDir, rest);
}

std::string HostFiles::ShownPath(std::string_view path) const {
  // A drive that maps nowhere on this system is shown as the project names it.
  if (path.size() >= 2 && path[1] == ':' && IsAsciiLetter(path[0])) {
    const std::string root = DriveRoot(path[0]);
    if (root.empty() || !PathExists(root)) return std::string(path);
  }
  return Resolve(path);
}

bool HostFiles::Stat(std::string_view path, FileStat* stat) const {
  const std::string resolved = Resolve(path);
  struct stat st;
  if (resolved.empty() || ::stat(resolved.c_str(), &st) != 0) return false;
  if (stat != nullptr) {
    stat->isDirectory = S_ISDIR(st.st_mode);
    stat->isRegular = S_ISREG(st.st_mode);
    stat->size = static_cast<int64_t>(st.st_size);
    stat->modified = st.st_mtim.tv_sec;
    stat->modifiedNs = static_cast<int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
  }
  return true;
}

bool HostFiles::IsRegularFile(std::string_view path) const {
  FileStat stat;
  return Stat(path, &stat) && stat.isRegular;
}

bool HostFiles::ReadFile(std::string_view path, std::string* contents, std::string* error) const {
  std::string ignored;
  if (error == nullptr) error = &ignored;
  if (contents == nullptr) {
    *error = std::strerror(EINVAL);
    return false;
  }
  contents->clear();
  const std::string resolved = Resolve(path);
  if (resolved.empty()) {
    *error = std::strerror(ENOENT);
    return false;
  }
  const int fd = ::open(resolved.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    *error = std::strerror(errno);
    return false;
  }
  struct stat st;
  int failure = 0;
  if (::fstat(fd, &st) != 0) {
    failure = errno;
  } else if (S_ISDIR(st.st_mode)) {
    failure = EISDIR;
  } else {
    if (S_ISREG(st.st_mode) && st.st_size > 0) contents->reserve(static_cast<size_t>(st.st_size));
    char buffer[65536];
    for (;;) {
      const ssize_t n = ::read(fd, buffer, sizeof buffer);
      if (n > 0) {
        contents->append(buffer, static_cast<size_t>(n));
      } else if (n == 0) {
        break;
      } else if (errno != EINTR) {
        failure = errno;
        break;
      }
    }
  }
  ::close(fd);
  if (failure != 0) {
    contents->clear();
    *error = std::strerror(failure);
    return false;
  }
  return true;
}

bool HostFiles::WriteFileReplacing(std::string_view path, std::string_view contents,
                                   std::string* error) const {
  const std::string target = Resolve(path);
  auto fail = [&](int code) {
    if (error != nullptr) *error = std::strerror(code);
    return false;
  };
  if (target.empty()) return fail(ENOENT);
  std::string temp = target + ".XXXXXX";
  const int fd = ::mkstemp(temp.data());
  if (fd < 0) return fail(errno);
  // mkstemp makes the file private; give it the permissions a plain create would.
  const mode_t mask = ::umask(0);
  ::umask(mask);
  ::fchmod(fd, 0666 & ~mask);
  std::size_t written = 0;
  while (written < contents.size()) {
    const ssize_t n = ::write(fd, contents.data() + written, contents.size() - written);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      const int code = n < 0 ? errno : EIO;
      ::close(fd);
      ::unlink(temp.c_str());
      return fail(code);
    }
    written += static_cast<std::size_t>(n);
  }
  if (::close(fd) != 0 || ::rename(temp.c_str(), target.c_str()) != 0) {
    const int code = errno;
    ::unlink(temp.c_str());
    return fail(code);
  }
  return true;
}

std::string HostFiles::WindowsDir() const {
  if (env_.winePrefix.empty()) return {};
  std::string dir = ResolveUnder(env_.winePrefix, "drive_c/windows");
  return IsDirectoryPath(dir) ? dir : std::string();
}

std::string HostFiles::SystemDir() const {
  const std::string windows = WindowsDir();
  if (windows.empty()) return {};
  std::string dir = ResolveUnder(windows, "system");
  return IsDirectoryPath(dir) ? dir : std::string();
}

std::string HostFiles::CurrentDir() const {
  if (!env_.currentDir.empty()) return env_.currentDir;
  std::string buffer(256, '\0');
  for (;;) {
    if (::getcwd(buffer.data(), buffer.size()) != nullptr) {
      buffer.resize(std::strlen(buffer.c_str()));
      return buffer;
    }
    if (errno != ERANGE || buffer.size() > (1u << 20)) return {};
    buffer.resize(buffer.size() * 2);
  }
}

std::vector<std::string> HostFiles::SearchPathDirs() const {
  std::vector<std::string> dirs;
  if (env_.searchPath.empty()) return dirs;
  std::string_view rest(env_.searchPath);
  for (;;) {
    const std::size_t colon = rest.find(':');
    dirs.emplace_back(rest.substr(0, colon));
    if (colon == std::string_view::npos) break;
    rest.remove_prefix(colon + 1);
  }
  return dirs;
}

}  // namespace vexilo::platform
