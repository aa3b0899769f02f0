// DOS path algebra over "\" and "/", written with "/": split, join and combine upper-case
// paths; the file tests and the library search go through the host file layer.
#include "engine/path_utils.h"

#include "engine/text_utils.h"

namespace vexilo {
namespace {

// The path with every separator written as "/", its letters as written.
std::string NormalizedSeparators(std::string_view path) {
  std::string out(path);
  for (char& c : out)
    if (c == '\\') c = '/';
  return out;
}

// The path upper-cased, with every separator written as "/".
std::string NormalizedUpper(std::string_view path) {
  return ToUpperAscii(NormalizedSeparators(path));
}

bool IsAsciiLetter(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

// A drive is a letter and a colon at the very start; a colon anywhere else is part of a name.
bool StartsWithDrive(std::string_view path) {
  return path.size() >= 2 && path[1] == ':' && IsAsciiLetter(path[0]);
}

// A device such as "LPT1:" or "PRN:": a name of three or four characters and a colon, alone.
bool IsDeviceName(std::string_view spec) {
  return (spec.size() == 4 || spec.size() == 5) && spec.back() == ':' &&
         spec.find_first_of(":/\\") == spec.size() - 1;
}

bool EndsDirectory(std::string_view dir) {
  return !dir.empty() && (IsPathSeparator(dir.back()) || (dir.size() == 2 && StartsWithDrive(dir)));
}

// Where the directory part ends: the last separator after the drive (npos when none).
std::size_t LastSeparator(const std::string& s, std::size_t from) {
  const std::size_t pos = s.find_last_of('/');
  return (pos == std::string::npos || pos < from) ? std::string::npos : pos;
}

// Takes the first component of rel as CombinePath applies them; "/" stands for the root and
// only counts at the start, later doubled separators are skipped.
std::string TakeComponent(std::string_view& rel, bool first) {
  if (first && StartsWithDrive(rel)) rel.remove_prefix(2);
  if (!first)
    while (!rel.empty() && IsPathSeparator(rel.front())) rel.remove_prefix(1);
  if (!rel.empty() && IsPathSeparator(rel.front())) {
    rel.remove_prefix(1);
    return "/";
  }
  std::size_t sep = 0;
  while (sep < rel.size() && !IsPathSeparator(rel[sep])) ++sep;
  std::string component(rel.substr(0, sep));
  rel.remove_prefix(sep < rel.size() ? sep + 1 : sep);
  return component;
}

// One level up: the directory of base as parsed, a trailing separator (not the root's) aside.
// The parsed directory is a prefix of base, so its letters are taken as base writes them.
std::string ParentDir(std::string base) {
  while (base.size() > 1 && IsPathSeparator(base.back()) &&
         !(base.size() == 3 && StartsWithDrive(base)))
    base.pop_back();
  PathParts parts;
  ParseFileSpec(base, &parts);
  return NormalizedSeparators(base).substr(0, parts.Dir.size());
}

}  // namespace

bool ParseFileSpec(std::string_view spec, PathParts* parts) {
  PathParts local;
  PathParts& p = parts != nullptr ? *parts : local;
  p = PathParts();
  const std::string s = NormalizedUpper(spec);

  if (StartsWithDrive(s)) {
    p.Drive = s.substr(0, 2);
  } else if (IsDeviceName(s)) {
    // A device is a drive of its own and nothing else.
    p.Drive = s;
    return true;
  }

  const std::size_t driveLen = p.Drive.size();
  const std::size_t sep = LastSeparator(s, driveLen);
  std::string rest;
  if (sep == std::string::npos) {
    rest = s.substr(driveLen);
  } else {
    p.Dir = sep == driveLen ? s.substr(0, sep + 1) : s.substr(0, sep);
    rest = s.substr(sep + 1);
  }

  if (rest == "..") {
    // Dir lost its separator above unless it is the root; ".." must stay a component.
    if (!p.Dir.empty() && !EndsDirectory(p.Dir)) p.Dir += '/';
    p.Dir += "..";
  } else if (const std::size_t dot = rest.find('.'); dot != std::string::npos) {
    p.BaseName = rest.substr(0, dot).substr(0, 8);
    p.Ext = rest.substr(dot + 1, 3);
  } else {
    p.BaseName = rest;
  }

  if (p.BaseName.empty() && !p.Ext.empty()) {
    p.Ext.clear();
    p.Dir.clear();
    p.Drive.clear();
    return false;
  }
  p.FileName = p.Ext.empty() ? p.BaseName : p.BaseName + "." + p.Ext;
  if (p.FileName == ".") p.FileName.clear();
  return true;
}

std::string BuildPath(const PathParts& parts) {
  if (parts.Drive.size() > 2) return NormalizedUpper(parts.Drive);
  const std::string_view sep = (parts.Dir.empty() || EndsDirectory(parts.Dir)) ? "" : "/";
  std::string path;
  if (!EqualsIgnoreCase(std::string_view(parts.Dir).substr(0, 2), parts.Drive)) path = parts.Drive;
  path += parts.Dir;
  path += sep;
  path += parts.FileName;
  return NormalizedUpper(path);
}

std::string FileDir(std::string_view path) {
  PathParts parts;
  return ParseFileSpec(path, &parts) ? parts.Dir : std::string();
}

std::string FileDirAsWritten(std::string_view path) {
  return NormalizedSeparators(path).substr(0, FileDir(path).size());
}

std::string FileNameExt(std::string_view path) {
  PathParts parts;
  return ParseFileSpec(path, &parts) ? parts.FileName : std::string();
}

std::string FileDrive(std::string_view path) {
  PathParts parts;
  return ParseFileSpec(path, &parts) ? parts.Drive : std::string();
}

std::string FileBaseName(std::string_view path) {
  PathParts parts;
  ParseFileSpec(path, &parts);
  return parts.BaseName;
}

std::string FileExt(std::string_view path) {
  PathParts parts;
  ParseFileSpec(path, &parts);
  return parts.Ext;
}

std::string ChangeExt(std::string_view path, std::string_view ext) {
  PathParts parts;
  if (!ParseFileSpec(path, &parts)) return {};
  parts.Ext = ext;
  parts.FileName = parts.BaseName + "." + parts.Ext;
  return BuildPath(parts);
}

std::string FileNameOnly(std::string_view path) {
  std::size_t start = path.size();
  while (start > 0 && !IsPathSeparator(path[start - 1])) --start;
  return std::string(path.substr(start));
}

std::string CombinePath(const platform::HostFiles& files, std::string_view base,
                        std::string_view rel) {
  return NormalizedUpper(CombinePathAsWritten(files, base, rel));
}

std::string CombinePathAsWritten(const platform::HostFiles& files, std::string_view base,
                                 std::string_view rel) {
  PathParts relParts;
  ParseFileSpec(rel, &relParts);
  std::string current;
  if (relParts.Drive.size() > 2) {
    return relParts.Drive;  // a device is a whole path of its own
  } else if (!relParts.Drive.empty()) {
    current = relParts.Drive + "/";  // a drive's current directory is its root
  } else if (base.empty()) {
    current = files.CurrentDir();
  } else {
    current = base;
  }

  bool first = true;
  while (!rel.empty()) {
    const std::string component = TakeComponent(rel, first);
    first = false;
    if (component.empty() || component == ".") continue;
    if (component == "..") {
      current = ParentDir(current);
    } else if (component == "/") {
      current = StartsWithDrive(current) ? current.substr(0, 2) + "/" : "/";
    } else {
      current = WithBackslash(files, current) + component;
    }
  }
  return NormalizedSeparators(current);
}

std::string WithBackslash(const platform::HostFiles& files, std::string_view dir) {
  std::string out(dir);
  // A file stands for its directory; a few steps up always reach one, bounded all the same.
  for (int step = 0; step < 4 && !out.empty() && !EndsDirectory(out) && FileExists(files, out);
       ++step)
    out = CombinePath(files, out, "..");
  if (out.empty() || EndsDirectory(out)) return out;
  return out + "/";
}

bool FileExists(const platform::HostFiles& files, std::string_view path) {
  return !path.empty() && files.IsRegularFile(path);
}

std::string WindowsDir(const platform::HostFiles& files) {
  return files.WindowsDir();
}

std::string SystemDir(const platform::HostFiles& files) {
  return files.SystemDir();
}

std::string FindOnPath(const platform::HostFiles& files, std::string_view projectPath,
                       std::string_view name) {
  if (name.empty()) return {};
  // Beside the project: the path returned is the path tested.
  std::string candidate = CombinePath(files, FileDir(projectPath), name);
  if (FileExists(files, candidate)) return candidate;

  for (const std::string& dir : {files.WindowsDir(), files.SystemDir()}) {
    if (dir.empty()) continue;
    candidate = WithBackslash(files, dir) + std::string(name);
    if (FileExists(files, candidate)) return candidate;
  }

  for (const std::string& dir : files.SearchPathDirs()) {
    if (dir.empty()) break;  // an empty element ends the search
    candidate = WithBackslash(files, dir) + std::string(name);
    if (FileExists(files, candidate)) return candidate;
  }
  return {};
}

bool FileOnPath(const platform::HostFiles& files, std::string_view projectPath,
                std::string_view name) {
  return !FindOnPath(files, projectPath, name).empty();
}

std::string WithExtensionAsWritten(std::string_view path, std::string_view ext) {
  const std::size_t slash = path.find_last_of("/\\");
  const std::size_t dot = path.rfind('.');
  const bool hasDot =
      dot != std::string_view::npos && (slash == std::string_view::npos || dot > slash);
  std::string out(hasDot ? path.substr(0, dot) : path);
  out += '.';
  out.append(ext);
  return out;
}

}  // namespace vexilo
