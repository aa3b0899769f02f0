// DOS path algebra (drive, directory, 8.3 name, upper case) over "\" and "/", written with
// "/" on this platform; plus the file tests and the library search path.
#pragma once

#include <string>
#include <string_view>

#include "platform/host_files.h"

namespace vexilo {

struct PathParts {
  std::string Drive;
  std::string Dir;
  std::string FileName;
  std::string BaseName;
  std::string Ext;
};

inline bool IsPathSeparator(char c) {
  return c == '\\' || c == '/';
}

bool ParseFileSpec(std::string_view spec, PathParts* parts);
std::string BuildPath(const PathParts& parts);
std::string FileDir(std::string_view path);
// FileDir with the letters as path writes them (separators written as "/").
std::string FileDirAsWritten(std::string_view path);
std::string FileNameExt(std::string_view path);
std::string FileDrive(std::string_view path);
std::string FileBaseName(std::string_view path);
std::string FileExt(std::string_view path);
std::string ChangeExt(std::string_view path, std::string_view ext);
// The path with the extension after the last dot of its file name replaced (or added),
// the rest kept as written: APP.MAK with "anl" gives APP.anl.
std::string WithExtensionAsWritten(std::string_view path, std::string_view ext);
// The file name with extension as written after the last separator, not cut to 8.3.
std::string FileNameOnly(std::string_view path);

std::string CombinePath(const platform::HostFiles& files, std::string_view base,
                        std::string_view rel);
// CombinePath with the letters as base and rel write them: the spelling the host file layer
// tries first for the upper-case path CombinePath gives.
std::string CombinePathAsWritten(const platform::HostFiles& files, std::string_view base,
                                 std::string_view rel);
std::string WithBackslash(const platform::HostFiles& files, std::string_view dir);
bool FileExists(const platform::HostFiles& files, std::string_view path);

std::string WindowsDir(const platform::HostFiles& files);
std::string SystemDir(const platform::HostFiles& files);
// The full path of name: beside the project file, in the Windows and system directories,
// then along the search path; empty when not found.
std::string FindOnPath(const platform::HostFiles& files, std::string_view projectPath,
                       std::string_view name);
bool FileOnPath(const platform::HostFiles& files, std::string_view projectPath,
                std::string_view name);

}  // namespace vexilo
