// The archivers' command lines and their list file.
#include "tools/archive_command.h"

#include <iconv.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "platform/code_page.h"

namespace vexilo::tools {
namespace {

bool IsBlank(char c) {
  return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

// Quotation marks are ordinary characters here, so the text 7z a "x y" gives four words, the last
// two still carrying their quotes.
std::vector<std::string> SplitWords(std::string_view text) {
  std::vector<std::string> words;
  std::size_t i = 0;
  while (i < text.size()) {
    while (i < text.size() && IsBlank(text[i])) ++i;
    const std::size_t start = i;
    while (i < text.size() && !IsBlank(text[i])) ++i;
    // Blanks at the end of the text leave i equal to start, so no empty word is added.
    if (i > start) words.emplace_back(text.substr(start, i - start));
  }
  return words;
}

// Whether text is well-formed UTF-8 (names on this platform usually are; names copied from
// DOS disks may be Windows-1252 bytes).
bool IsUtf8(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size()) {
    const auto b = static_cast<unsigned char>(text[i]);
    // The high bits of the lead byte give the sequence length: 0xC3 >> 5 is 6, so two bytes. A
    // stray continuation byte such as 0x82 fits no pattern and gives 0.
    const std::size_t length = b < 0x80           ? 1
                               : (b >> 5) == 0x6  ? 2
                               : (b >> 4) == 0xE  ? 3
                               : (b >> 3) == 0x1E ? 4
                                                  : 0;
    // Checked before the loop below, which then cannot index past the end of text.
    if (length == 0 || i + length > text.size()) return false;
    for (std::size_t k = 1; k < length; ++k)
      if ((static_cast<unsigned char>(text[i + k]) >> 6) != 0x2) return false;
    i += length;
  }
  return true;
}

// A name in code page 437; a character the page lacks is spelt in its letters where the C
// library knows how (the euro sign as EUR), else becomes "?".
std::string ToDosCharacters(const std::string& name) {
  // Bytes that are not UTF-8 are taken as Windows-1252, so iconv is fed UTF-8 either way.
  std::string utf8 = IsUtf8(name) ? name : platform::Windows1252ToUtf8(name);
  iconv_t cd = ::iconv_open("CP437//TRANSLIT", "UTF-8");
  if (cd == reinterpret_cast<iconv_t>(-1)) return name;
  std::string out(utf8.size() * 2 + 4, '\0');
  char* in = utf8.data();
  std::size_t inLeft = utf8.size();
  char* to = out.data();
  std::size_t outLeft = out.size();
  // iconv advances both pointers and lowers both counts, so each round resumes where the last one
  // stopped.
  while (inLeft > 0) {
    if (::iconv(cd, &in, &inLeft, &to, &outLeft) != static_cast<std::size_t>(-1)) break;
    // These two errors mean an unconvertible or cut-off input sequence, which is skipped. After
    // another error the loop ends with what was written so far.
    if (errno != EILSEQ && errno != EINVAL) break;
    // Skip the character that has no form in the page.
    *to++ = '?';
    --outLeft;
    // Steps over the lead byte and then its continuation bytes (top bits 10), so a three-byte
    // character yields one "?" and not three.
    do {
      ++in;
      --inLeft;
    } while (inLeft > 0 && (static_cast<unsigned char>(*in) >> 6) == 0x2);
  }
  ::iconv_close(cd);
  // outLeft counts the unused bytes, so this cuts the buffer to the text written.
  out.resize(out.size() - outLeft);
  return out;
}

bool CreateTemporaryFile(std::string* path, std::string* error) {
  const char* dir = std::getenv("TMPDIR");
  std::string pattern = (dir != nullptr && *dir != '\0') ? dir : "/tmp";
  if (pattern.back() != '/') pattern += '/';
  pattern += "XXXXXX";
  // mkstemp creates the file and overwrites the six X's in place, so pattern holds the real name
  // afterwards. The list is later written by that path, not through this descriptor.
  const int fd = ::mkstemp(pattern.data());
  if (fd < 0) {
    *error = std::string("Cannot create a temporary list file: ") + std::strerror(errno);
    return false;
  }
  ::close(fd);
  *path = pattern;
  return true;
}

}  // namespace

std::string_view DefaultCommand(Archiver archiver) {
  return archiver == Archiver::Arj ? kDefaultArjCommand : kDefaultZipCommand;
}

std::vector<std::string> ArchiverArguments(Archiver archiver, std::string_view commandText,
                                           const std::string& archivePath,
                                           const std::string& listFile) {
  std::vector<std::string> args = SplitWords(commandText);
  // Without this, the archive path would become the first argument, which is the program to start.
  if (args.empty()) return args;
  args.push_back(archivePath);
  args.push_back((archiver == Archiver::Arj ? "!" : "@") + listFile);
  return args;
}

std::string ListFileText(const std::vector<std::string>& paths, bool dosNames) {
  std::string text;
  for (const std::string& path : paths) {
    text += dosNames ? ToDosCharacters(path) : path;
    text += dosNames ? "\r\n" : "\n";
  }
  return text;
}

bool WriteListFile(const platform::HostFiles& files, const std::string& chosenPath,
                   const std::vector<std::string>& paths, bool dosNames, std::string* written,
                   std::string* error) {
  written->clear();
  std::string path = chosenPath;
  if (path.empty()) {
    if (paths.empty()) return true;
    if (!CreateTemporaryFile(&path, error)) return false;
  }
  std::string reason;
  if (!files.WriteFileReplacing(path, ListFileText(paths, dosNames), &reason)) {
    *error = "Cannot write the list file " + path + ": " + reason;
    return false;
  }
  // A chosen file is replaced by an empty one when there are no paths, yet *written stays empty.
  if (!paths.empty()) *written = path;
  return true;
}

}  // namespace vexilo::tools
