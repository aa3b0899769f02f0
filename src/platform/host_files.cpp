// The host file layer: drive letters mapped into the Wine prefix and DOS names matched to the
// real entries case-insensitively. This layer sits below the engine and needs nothing from it.
#include "platform/host_files.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <utility>

#include "platform/code_page.h"
#include "platform/file_replacement.h"
#include "platform/regular_file.h"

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

std::string UnifiedSeparators(std::string_view path) {
  std::string unified(path);
  for (char& c : unified)
    if (c == '\\') c = '/';
  return unified;
}

bool HasHighBytes(std::string_view name) {
  for (const char c : name)
    if (static_cast<unsigned char>(c) >= 0x80) return true;
  return false;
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

HostFiles::HostFiles(const HostFiles& other) : env_(other.env_), spellings_(other.spellings_) {}

HostFiles& HostFiles::operator=(const HostFiles& other) {
  if (this == &other) return *this;
  env_ = other.env_;
  listings_.clear();
  spellings_ = other.spellings_;
  return *this;
}

// The entry of dir that equals name ignoring the case of Windows-1252 letters; of several,
// the first in byte order, so that the same tree always resolves the same way. Empty when
// there is none.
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
        auto [it, added] = listing.byLowerName.emplace(FoldCaseUtf8(entryName), entryName);
        if (!added && entryName < it->second) it->second = entryName;
      }
      ::closedir(handle);
    }
    found = listings_.insert_or_assign(key, std::move(listing)).first;
  }
  const auto entry = found->second.byLowerName.find(FoldCaseUtf8(name));
  return entry == found->second.byLowerName.end() ? std::string() : entry->second;
}

// The entry of dir for one name: exactly as written, then ignoring case; a project file
// writes Windows-1252 bytes where the disk holds UTF-8 names, so a name with bytes above
// ASCII that found nothing is tried again decoded. Empty when nothing matches.
std::string HostFiles::FindEntry(const std::string& dir, std::string_view name) const {
  if (PathExists(Join(dir, name))) return std::string(name);
  return FindInexactEntry(dir, name);
}

std::string HostFiles::FindInexactEntry(const std::string& dir, std::string_view name) const {
  std::string entry = FindEntryIgnoringCase(dir, name);
  if (!entry.empty() || !HasHighBytes(name)) return entry;
  const std::string decoded = Windows1252ToUtf8(name);
  if (PathExists(Join(dir, decoded))) return decoded;
  return FindEntryIgnoringCase(dir, decoded);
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
// Most paths are there as written, or all but their last component: a status read of the
// whole, and then of its directory, stands for matching each component before them exactly,
// which keeps every one as it is.
std::string HostFiles::ResolveUnder(std::string base, std::string_view rest) const {
  const bool trailingSlash = !rest.empty() && rest.back() == '/';
  std::string exact = base;
  std::size_t lastFrom = std::string::npos;  // where the last component begins in exact
  std::string_view last;
  for (std::string_view left = rest; !left.empty();) {
    const std::size_t slash = left.find('/');
    const std::string_view component = left.substr(0, slash);
    left = slash == std::string_view::npos ? std::string_view() : left.substr(slash + 1);
    if (component.empty()) continue;
    if (!exact.empty() && exact.back() != '/') exact += '/';
    lastFrom = exact.size();
    last = component;
    exact += component;
  }
  if (lastFrom == std::string::npos || PathExists(exact)) {
    if (trailingSlash && !exact.empty() && exact.back() != '/') exact += '/';
    return exact;
  }
  if (last != "." && last != "..") {
    std::string dir = exact.substr(0, lastFrom);
    if (dir.size() > 1 && dir.back() == '/') dir.pop_back();
    if (!dir.empty() && IsDirectoryPath(dir)) {
      const std::string entry = FindInexactEntry(dir, last);
      exact.replace(lastFrom, std::string::npos, entry.empty() ? std::string(last) : entry);
      if (trailingSlash && exact.back() != '/') exact += '/';
      return exact;
    }
  }
  bool matching = true;
  while (!rest.empty()) {
    const std::size_t slash = rest.find('/');
    const std::string_view component = rest.substr(0, slash);
    rest = slash == std::string_view::npos ? std::string_view() : rest.substr(slash + 1);
    if (component.empty()) continue;  // doubled separator
    if (matching && component != "." && component != "..") {
      const std::string entry = FindEntry(base, component);
      if (entry.empty()) {
        matching = false;
      } else {
        base = Join(base, entry);
        continue;
      }
    }
    base = Join(base, component);
  }
  if (trailingSlash && !base.empty() && base.back() != '/') base += '/';
  return base;
}

void HostFiles::RememberSpelling(std::string_view tablePath, std::string_view asWritten) const {
  spellings_.insert_or_assign(UnifiedSeparators(tablePath), UnifiedSeparators(asWritten));
}

void HostFiles::ForgetSpellings() const {
  spellings_.clear();
}

std::string HostFiles::Resolve(std::string_view path) const {
  std::string unified = UnifiedSeparators(path);
  if (!spellings_.empty()) {
    const auto spelling = spellings_.find(unified);
    if (spelling != spellings_.end()) return ResolveUnified(spelling->second);
  }
  return ResolveUnified(unified);
}

std::string HostFiles::ResolveUnified(std::string_view rest) const {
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
  if (contents != nullptr) contents->clear();
  std::string resolved;
  return ResolveForReading(path, contents != nullptr, &resolved, error) &&
         ReadRegularFile(resolved, contents, error);
}

bool HostFiles::OpenFile(std::string_view path, RegularFileReader* file, std::string* error) const {
  if (file != nullptr) file->Close();
  std::string resolved;
  return ResolveForReading(path, file != nullptr, &resolved, error) && file->Open(resolved, error);
}

bool HostFiles::ResolveForReading(std::string_view path, bool hasTarget, std::string* resolved,
                                  std::string* error) const {
  std::string ignored;
  if (error == nullptr) error = &ignored;
  if (!hasTarget) {
    *error = std::strerror(EINVAL);
    return false;
  }
  *resolved = Resolve(path);
  if (resolved->empty()) {
    *error = std::strerror(ENOENT);
    return false;
  }
  return true;
}

bool HostFiles::WriteFileReplacing(std::string_view path, std::string_view contents,
                                   std::string* error) const {
  const std::string target = Resolve(path);
  if (target.empty()) {
    if (error != nullptr) *error = std::strerror(ENOENT);
    return false;
  }
  return ReplaceFileContents(target, contents, error);
}

std::string HostFiles::OutputRefusal(std::string_view path) const {
  const std::string target = Resolve(path);
  return target.empty() ? std::string() : platform::OutputRefusal(target);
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
