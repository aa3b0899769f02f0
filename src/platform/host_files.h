// The host file layer: every file access of the program goes through here. DOS-style paths
// from the tables (upper case, "\" or "/", drive letters) are resolved to real files,
// case-insensitively, component by component.
#pragma once

#include <cstdint>
#include <ctime>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace vexilo::platform {

// What the layer takes from the process environment; tests build their own.
struct HostEnvironment {
  std::string winePrefix;  // $WINEPREFIX, default ~/.wine; may not exist
  std::string searchPath;  // $PATH, split at ":"
  // Where relative paths start; empty: the process's current directory. Tests set it, so
  // that they never change the process's own.
  std::string currentDir = {};

  static HostEnvironment FromProcess();
};

struct FileStat {
  bool isDirectory = false;
  bool isRegular = false;
  int64_t size = 0;
  std::time_t modified = 0;  // seconds
  int64_t modifiedNs = 0;    // nanoseconds since the epoch (UTC)
};

class HostFiles {
 public:
  explicit HostFiles(HostEnvironment env);

  // The host path for a DOS-style or host path: separators unified to "/", a drive letter
  // mapped into the Wine prefix, each component matched exactly first, then ignoring case.
  // A component that matches nothing is kept as written (the result then does not exist).
  std::string Resolve(std::string_view path) const;

  // A path as messages show it: resolved as far as it exists, so the names found on disk
  // replace the tables' upper case; as written when its drive maps nowhere.
  std::string ShownPath(std::string_view path) const;

  bool Stat(std::string_view path, FileStat* stat) const;
  bool IsRegularFile(std::string_view path) const;
  // Reads the whole file; false with the system's error text on failure.
  bool ReadFile(std::string_view path, std::string* contents, std::string* error) const;

  // Writes the whole file through a temporary file in the same directory renamed into
  // place, so a failure leaves an older file as it was.
  bool WriteFileReplacing(std::string_view path, std::string_view contents,
                          std::string* error) const;

  // The Windows and system directories of the Wine prefix; empty when there is none.
  std::string WindowsDir() const;
  std::string SystemDir() const;
  // Where relative paths start: the environment's current directory, else the process's.
  std::string CurrentDir() const;
  // Directories of the search path, in order; an empty element is kept (it ends a search).
  std::vector<std::string> SearchPathDirs() const;

  const HostEnvironment& environment() const { return env_; }

 private:
  // The entries of one directory by lower-cased name, kept while it is the same directory
  // with the same modification time; a search along PATH then lists /usr/bin once.
  struct Listing {
    uint64_t device = 0;
    uint64_t inode = 0;
    int64_t modifiedNs = 0;
    std::unordered_map<std::string, std::string> byLowerName;
  };

  std::string DriveRoot(char letter) const;
  std::string ResolveUnder(std::string base, std::string_view rest) const;
  std::string FindEntryIgnoringCase(const std::string& dir, std::string_view name) const;

  HostEnvironment env_;
  mutable std::unordered_map<std::string, Listing> listings_;
};

}  // namespace vexilo::platform
