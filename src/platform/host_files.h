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

class RegularFileReader;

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
  // A copy, for another thread, has the environment and the spellings but starts without
  // the directory listings: they are a cache, and after a search along PATH they hold
  // thousands of names that copying for every worker of every run cost more than the
  // workers ever save.
  HostFiles(const HostFiles& other);
  HostFiles& operator=(const HostFiles& other);

  // The host path for a DOS-style or host path: separators unified to "/", a drive letter
  // mapped into the Wine prefix, each component matched exactly first, then ignoring case;
  // a name that matches nothing is tried once more decoded from Windows-1252. A component
  // that matches nothing is kept as written (the result then does not exist). A path given a
  // spelling resolves as that spelling.
  std::string Resolve(std::string_view path) const;

  // The tables hold upper-case paths, but the project file wrote each name in its own letter
  // case, and in a directory holding both proj/ and PROJ/ that spelling decides. Remembered
  // for the current project; ForgetSpellings when another one starts.
  void RememberSpelling(std::string_view tablePath, std::string_view asWritten) const;
  void ForgetSpellings() const;

  // A path as messages show it: resolved as far as it exists, so the names found on disk
  // (past them, the project file's spelling) replace the tables' upper case; as written when
  // its drive maps nowhere.
  std::string ShownPath(std::string_view path) const;

  bool Stat(std::string_view path, FileStat* stat) const;
  bool IsRegularFile(std::string_view path) const;
  // Reads the whole regular file, as long as it was when opened; false with the system's error
  // text on failure. A FIFO, a device or a socket is refused unopened ("Is a FIFO").
  bool ReadFile(std::string_view path, std::string* contents, std::string* error) const;
  // Opens the regular file for reading it a piece at a time; refused and failing as ReadFile.
  bool OpenFile(std::string_view path, RegularFileReader* file, std::string* error) const;

  // Writes the whole file through a synced temporary file beside it (beside a link's target)
  // renamed into place, so a failure or a signal leaves an older file as it was; the old file's
  // mode is kept. Only a regular file or a path where nothing is yet is written.
  bool WriteFileReplacing(std::string_view path, std::string_view contents,
                          std::string* error) const;
  // Why path may take no output ("'PATH' is a FIFO, not a regular file"); empty when it may:
  // a regular file, or nothing yet.
  std::string OutputRefusal(std::string_view path) const;

  // The Windows and system directories of the Wine prefix; empty when there is none.
  std::string WindowsDir() const;
  std::string SystemDir() const;
  // Where relative paths start: the environment's current directory, else the process's.
  std::string CurrentDir() const;
  // Directories of the search path, in order; an empty element is kept (it ends a search).
  std::vector<std::string> SearchPathDirs() const;

  const HostEnvironment& environment() const { return env_; }

 private:
  // The host path to read `path` from; false with the error text (EINVAL without a target to
  // read into, ENOENT when it resolves nowhere).
  bool ResolveForReading(std::string_view path, bool hasTarget, std::string* resolved,
                         std::string* error) const;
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
  std::string ResolveUnified(std::string_view unified) const;
  std::string FindEntry(const std::string& dir, std::string_view name) const;
  // FindEntry once the name as written is known not to be there.
  std::string FindInexactEntry(const std::string& dir, std::string_view name) const;
  std::string FindEntryIgnoringCase(const std::string& dir, std::string_view name) const;

  HostEnvironment env_;
  mutable std::unordered_map<std::string, Listing> listings_;
  // Table path ("/" separators) to the spelling the project file wrote.
  mutable std::unordered_map<std::string, std::string> spellings_;
};

}  // namespace vexilo::platform
