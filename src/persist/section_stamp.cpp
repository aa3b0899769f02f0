// File stamps and the phase-1 context of a file section.
#include "persist/section_stamp.h"

#include <charconv>

#include "engine/analysis.h"
#include "engine/text_utils.h"
#include "persist/anl_items.h"

namespace vexilo::persist {
namespace {

// Turns a file's size and modification time into text, splits a saved trailer into its fields, and
// hashes names into context terms. FileStampText puts one blank before each number, the form of
// the first two fields that ParseSectionStamp copies out, so the two compare as plain strings. A
// field counts only when read to its end.
bool ParseHex(std::string_view text, uint32_t* value) {
  const auto result = std::from_chars(text.data(), text.data() + text.size(), *value, 16);
  return text.size() == 8 && result.ec == std::errc() && result.ptr == text.data() + text.size();
}

bool IsNumber(std::string_view text) {
  int64_t value = 0;
  const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
  return !text.empty() && result.ec == std::errc() && result.ptr == text.data() + text.size();
}

}  // namespace

std::string FileStampText(const Analysis& a, const std::string& path) {
  platform::FileStat stat;
  if (!a.files().Stat(path, &stat)) return {};
  return FileStampText(stat);
}

std::string FileStampText(const platform::FileStat& stat) {
  return " " + std::to_string(stat.size) + " " + std::to_string(stat.modifiedNs);
}

// Names differing only in ASCII case or trailing spaces give the same term; the kind goes first,
// so it is part of the hash.
uint32_t PhaseOneContext::Term(char kind, std::string_view name) {
  std::string key(1, kind);
  key.append(TrimTrailingSpaces(name));
  for (char& c : key)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
  return Checksum(kChecksumStart, key);
}

bool ParseSectionStamp(std::string_view trailer, SectionStamp* stamp) {
  // Four fields, each after one blank.
  std::string_view fields[4];
  std::size_t starts[4] = {};
  std::size_t at = 0;
  for (int k = 0; k < 4; ++k) {
    if (at >= trailer.size() || trailer[at] != ' ') return false;
    starts[k] = at;
    const std::size_t end = trailer.find(' ', at + 1);
    fields[k] =
        trailer.substr(at + 1, (end == std::string_view::npos ? trailer.size() : end) - at - 1);
    at = end == std::string_view::npos ? trailer.size() : end;
  }
  if (at != trailer.size() || !IsNumber(fields[0]) || !IsNumber(fields[1]) ||
      !ParseHex(fields[2], &stamp->context) || !ParseHex(fields[3], &stamp->checksum))
    return false;
  // For " 12 345 0000abcd 00000001" the starts are 0, 3, 7 and 16: fileStamp is " 12 345" and
  // checkOffset 16, the blank before the checksum.
  stamp->fileStamp = std::string(trailer.substr(0, starts[2]));
  stamp->checkOffset = starts[3];
  return true;
}

}  // namespace vexilo::persist
