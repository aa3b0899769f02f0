// The profile file reader and writer. Names are compared with the case folding of the
// Windows-1252 code page; values are bytes and are never converted.
#include "settings/profile_file.h"

#include <sys/stat.h>

#include <climits>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <utility>

#include "platform/host_files.h"

namespace vexilo::settings {
namespace {

constexpr std::size_t npos = std::string_view::npos;
constexpr const char* kCrLf = "\r\n";

// Blanks the platform trims from names and values in the file; ^Z is the DOS end-of-file mark.
bool IsFileBlank(char c) {
  return c == ' ' || c == '\t' || c == '\v' || c == '\f' || c == '\x1a';
}

std::string_view TrimFileBlanks(std::string_view text) {
  while (!text.empty() && IsFileBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsFileBlank(text.back())) text.remove_suffix(1);
  return text;
}

// Section and key names passed by the program lose their spaces only; a tab stays.
std::string_view TrimSpaces(std::string_view text) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  return text;
}

unsigned char FoldCase(unsigned char c) {
  if (c >= 'A' && c <= 'Z') return static_cast<unsigned char>(c + 32);
  // The accented capitals of Windows-1252, and the four it places below 0xC0.
  if (c >= 0xC0 && c <= 0xDE && c != 0xD7) return static_cast<unsigned char>(c + 32);
  switch (c) {
    case 0x8A:
      return 0x9A;
    case 0x8C:
      return 0x9C;
    case 0x8E:
      return 0x9E;
    case 0x9F:
      return 0xFF;
    default:
      return c;
  }
}

bool SameName(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (FoldCase(static_cast<unsigned char>(a[i])) != FoldCase(static_cast<unsigned char>(b[i])))
      return false;
  }
  return true;
}

enum class LineKind { kBlank, kHeader, kComment, kKey, kOther };

struct ParsedLine {
  LineKind kind = LineKind::kOther;
  std::string_view name;       // section of a header, key of a key line
  std::string_view value;      // trimmed value of a key line
  std::size_t valueStart = 0;  // where the value's text begins in the line, blanks skipped
};

ParsedLine ParseLine(std::string_view text) {
  ParsedLine parsed;
  std::size_t start = 0;
  while (start < text.size() && IsFileBlank(text[start])) ++start;
  const std::string_view rest = text.substr(start);
  if (TrimFileBlanks(rest).empty()) {
    parsed.kind = LineKind::kBlank;
  } else if (rest.front() == '[') {
    // The name ends at the first "]", or at the end of the line when there is none.
    parsed.kind = LineKind::kHeader;
    const std::size_t close = rest.find(']', 1);
    parsed.name = TrimFileBlanks(rest.substr(1, close == npos ? npos : close - 1));
  } else if (rest.front() == ';') {
    parsed.kind = LineKind::kComment;
  } else if (const std::size_t eq = rest.find('='); eq != npos) {
    parsed.kind = LineKind::kKey;
    parsed.name = TrimFileBlanks(rest.substr(0, eq));
    std::size_t value = start + eq + 1;
    while (value < text.size() && IsFileBlank(text[value])) ++value;
    parsed.valueStart = value;
    parsed.value = TrimFileBlanks(text.substr(value));
  }
  return parsed;
}

// One pair of matching quotes around the whole value goes; quotes inside it stay.
std::string Unquote(std::string_view value) {
  if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
      value.back() == value.front()) {
    value = value.substr(1, value.size() - 2);
  }
  return std::string(value);
}

// The number the platform reads from an integer value: unsigned 32 bits, wrapping over.
int ProfileNumber(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size() && IsFileBlank(text[i])) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';
  uint32_t n = 0;
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i)
    n = n * 10u + static_cast<uint32_t>(text[i] - '0');
  if (negative) n = 0u - n;
  return static_cast<int>(n);
}

bool StartsWithEnum(std::string_view text) {
  if (text.size() < 4) return false;
  for (std::size_t i = 0; i < 4; ++i) {
    char c = text[i];
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
    if (c != "ENUM"[i]) return false;
  }
  return true;
}

// The first "TO" in any case; npos when there is none.
std::size_t FindTo(std::string_view text) {
  for (std::size_t i = 0; i + 1 < text.size(); ++i) {
    if ((text[i] == 'T' || text[i] == 't') && (text[i + 1] == 'O' || text[i + 1] == 'o')) return i;
  }
  return npos;
}

IniValue TypedValue(const ProfileText& text, std::string_view section, std::string_view key,
                    std::string_view defaultText) {
  if (defaultText == kBooleanTrue) return ProfileInt(text, section, key, -1) != 0;
  if (defaultText == kBooleanFalse) return ProfileInt(text, section, key, 0) != 0;
  if (StartsWithEnum(defaultText)) {
    const int def = LeadingNumber(defaultText.substr(4));
    const std::size_t comma = defaultText.find(',');
    const int lo = comma == npos ? 0 : LeadingNumber(defaultText.substr(comma + 1));
    const std::size_t to = FindTo(defaultText);
    const int hi = to == npos ? 0 : LeadingNumber(defaultText.substr(to + 2));
    const int value = ProfileInt(text, section, key, def);
    return value < lo || value > hi ? def : value;
  }
  return ProfileString(text, section, key, defaultText);
}

// Only a regular file is read: a missing one, a directory or a device reads as empty.
ProfileText LoadProfile(const platform::HostFiles& files, std::string_view file) {
  platform::FileStat stat;
  std::string bytes;
  std::string error;
  if (!files.Stat(file, &stat) || !stat.isRegular || !files.ReadFile(file, &bytes, &error))
    return ProfileText();
  return ProfileText(bytes);
}

bool Fail(std::string* error, std::string_view file, std::string_view reason) {
  if (error != nullptr) *error = "Couldn't write " + std::string(file) + ": " + std::string(reason);
  return false;
}

// Why the platform could not store this entry so that it reads back; empty when it can.
std::string EntryProblem(std::string_view section, std::string_view key, std::string_view value) {
  for (std::string_view text : {section, key, value}) {
    if (text.find_first_of(std::string_view("\r\n\0", 3)) != npos)
      return "a section, key or value cannot hold a line break";
  }
  // A tab around a name is read away but written, so the name would never be found again.
  if (TrimFileBlanks(section) != section || TrimFileBlanks(key) != key)
    return "a section or key cannot begin or end with a tab";
  if (section.find(']') != npos) return "a section name cannot hold \"]\"";
  if (key.empty()) return "a key needs a name";
  if (key.front() == ';' || key.front() == '[') return "a key cannot start with \";\" or \"[\"";
  if (key.find('=') != npos) return "a key cannot hold \"=\"";
  return {};
}

// The file a write replaces: a symbolic link is followed, so that the link stays.
std::string WriteTarget(const platform::HostFiles& files, std::string_view file) {
  std::string target = files.Resolve(file);
  struct stat st;
  if (::lstat(target.c_str(), &st) == 0 && S_ISLNK(st.st_mode)) {
    std::unique_ptr<char, decltype(&std::free)> real(::realpath(target.c_str(), nullptr),
                                                     &std::free);
    if (real != nullptr) target = real.get();
  }
  return target;
}

}  // namespace

ProfileText::ProfileText(std::string_view bytes) {
  std::size_t start = 0;
  while (start < bytes.size()) {
    std::size_t end = start;
    while (end < bytes.size() && bytes[end] != '\r' && bytes[end] != '\n') ++end;
    Line line{std::string(bytes.substr(start, end - start)), {}};
    if (end < bytes.size()) {
      const bool crLf = bytes[end] == '\r' && end + 1 < bytes.size() && bytes[end + 1] == '\n';
      line.end = bytes.substr(end, crLf ? 2 : 1);
      end += line.end.size();
    }
    lines_.push_back(std::move(line));
    start = end;
  }
}

std::size_t ProfileText::FindSection(std::string_view section) const {
  for (std::size_t i = 0; i < lines_.size(); ++i) {
    const ParsedLine parsed = ParseLine(lines_[i].text);
    if (parsed.kind == LineKind::kHeader && SameName(parsed.name, section)) return i;
  }
  return npos;
}

std::size_t ProfileText::FindKey(std::size_t header, std::string_view key) const {
  if (key.empty()) return npos;
  for (std::size_t i = header + 1; i < lines_.size(); ++i) {
    const ParsedLine parsed = ParseLine(lines_[i].text);
    if (parsed.kind == LineKind::kHeader) break;
    if (parsed.kind == LineKind::kKey && SameName(parsed.name, key)) return i;
  }
  return npos;
}

std::optional<std::string> ProfileText::Find(std::string_view section, std::string_view key) const {
  const std::size_t header = FindSection(TrimSpaces(section));
  if (header == npos) return std::nullopt;
  const std::size_t at = FindKey(header, TrimSpaces(key));
  if (at == npos) return std::nullopt;
  return Unquote(ParseLine(lines_[at].text).value);
}

bool ProfileText::Set(std::string_view section, std::string_view key, std::string_view value) {
  section = TrimSpaces(section);
  key = TrimSpaces(key);
  std::string line = std::string(key) + "=" + std::string(value);
  const std::size_t header = FindSection(section);
  if (header == npos) {
    AppendSection(section, std::move(line));
    return true;
  }
  if (const std::size_t at = FindKey(header, key); at != npos) {
    // The key keeps its spelling and spacing up to the value.
    Line& old = lines_[at];
    const std::size_t valueStart = ParseLine(old.text).valueStart;
    if (std::string_view(old.text).substr(valueStart) == value) return false;
    old.text = old.text.substr(0, valueStart) + std::string(value);
    old.end = kCrLf;
    return true;
  }
  // A new key follows the section's last line that is not blank, before the blank lines that
  // set off the next section.
  std::size_t last = header;
  for (std::size_t i = header + 1; i < lines_.size(); ++i) {
    const LineKind kind = ParseLine(lines_[i].text).kind;
    if (kind == LineKind::kHeader) break;
    if (kind != LineKind::kBlank) last = i;
  }
  if (lines_[last].end.empty()) lines_[last].end = kCrLf;
  lines_.insert(lines_.begin() + static_cast<std::ptrdiff_t>(last) + 1, Line{line, kCrLf});
  return true;
}

void ProfileText::AppendSection(std::string_view section, std::string line) {
  if (!lines_.empty()) {
    if (lines_.back().end.empty()) lines_.back().end = kCrLf;
    if (ParseLine(lines_.back().text).kind != LineKind::kBlank) lines_.push_back({"", kCrLf});
  }
  lines_.push_back({"[" + std::string(section) + "]", kCrLf});
  lines_.push_back({std::move(line), kCrLf});
}

std::string ProfileText::Bytes() const {
  std::string bytes;
  for (const Line& line : lines_) bytes += line.text + line.end;
  return bytes;
}

std::string ProfileString(const ProfileText& text, std::string_view section, std::string_view key,
                          std::string_view defaultText, std::size_t bufferSize) {
  if (bufferSize == 0) return {};
  std::string result;
  if (std::optional<std::string> value = text.Find(section, key)) {
    result = std::move(*value);
  } else {
    // The platform drops a default's trailing spaces, though not its other blanks.
    while (!defaultText.empty() && defaultText.back() == ' ') defaultText.remove_suffix(1);
    result = std::string(defaultText);
  }
  if (result.size() > bufferSize - 1) result.resize(bufferSize - 1);
  return result;
}

int ProfileInt(const ProfileText& text, std::string_view section, std::string_view key,
               int defaultValue) {
  const std::optional<std::string> value = text.Find(section, key);
  return value ? ProfileNumber(*value) : defaultValue;
}

int LeadingNumber(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';
  int64_t n = 0;
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
    n = n * 10 + (text[i] - '0');
    if (n > int64_t{INT_MAX} + 1) n = int64_t{INT_MAX} + 1;
  }
  if (negative) n = -n;
  if (n > INT_MAX) n = INT_MAX;
  return static_cast<int>(n);
}

IniValue GetIniValue(const platform::HostFiles& files, std::string_view section,
                     std::string_view key, std::string_view defaultText, std::string_view file) {
  return TypedValue(LoadProfile(files, file), section, key, defaultText);
}

IniValue GetIniValue(const platform::HostFiles& files, std::string_view section,
                     std::string_view key, int defaultValue, std::string_view file) {
  return ProfileInt(LoadProfile(files, file), section, key, defaultValue);
}

bool PutIniValue(const platform::HostFiles& files, std::string_view section, std::string_view key,
                 std::string_view value, std::string_view file, std::string* error) {
  const std::string problem = EntryProblem(TrimSpaces(section), TrimSpaces(key), value);
  if (!problem.empty()) return Fail(error, file, problem);
  const std::string target = WriteTarget(files, file);
  ProfileText text;
  platform::FileStat stat;
  if (files.Stat(target, &stat)) {
    // Writing over a file that could not be read would lose every other setting in it.
    if (!stat.isRegular) return Fail(error, target, "it is not a regular file");
    std::string bytes;
    std::string reason;
    if (!files.ReadFile(target, &bytes, &reason)) return Fail(error, target, reason);
    text = ProfileText(bytes);
  }
  if (!text.Set(section, key, value)) return true;
  std::string reason;
  if (!files.WriteFileReplacing(target, text.Bytes(), &reason)) return Fail(error, target, reason);
  return true;
}

}  // namespace vexilo::settings
