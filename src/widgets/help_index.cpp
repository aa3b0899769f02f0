// Parsing the help index and looking topics up in it.
#include "widgets/help_index.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/program_files.h"

namespace vexilo::widgets {
namespace {

std::string_view Trim(std::string_view s) {
  const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
  while (!s.empty() && blank(s.front())) s.remove_prefix(1);
  while (!s.empty() && blank(s.back())) s.remove_suffix(1);
  return s;
}

// Folds ASCII letters alone, whatever the locale; other bytes pass through unchanged. Parse and
// PageForKeyword both use it, so stored and requested keywords meet in the same form.
std::string Lower(std::string_view s) {
  std::string out(s);
  for (char& c : out) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return out;
}

// A decimal number of at most nine digits (so it fits an int); nothing otherwise.
std::optional<int> ParseNumber(std::string_view s) {
  if (s.empty() || s.size() > 9) return std::nullopt;
  int value = 0;
  for (char c : s) {
    if (c < '0' || c > '9') return std::nullopt;
    // "120" builds up as 1, 12, 120. The length limit caps the result at 999999999, so this step
    // cannot overflow; signs and inner blanks have already been refused.
    value = value * 10 + (c - '0');
  }
  return value;
}

}  // namespace

// Walks the text line by line with views into the caller's buffer and copies only what it stores,
// so the index outlives the text.
HelpIndex HelpIndex::Parse(std::string_view text) {
  HelpIndex index;
  while (!text.empty()) {
    const size_t end = text.find('\n');
    std::string_view line = Trim(text.substr(0, end));
    // A last line without a newline takes all that remains, and the empty view then ends the loop.
    text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
    if (line.empty() || line.front() == '#') continue;

    // The colon is tested first, so a line holding both ':' and '=' is a keyword entry. Each form
    // ends in its own continue, so a malformed line is never tried as another form.
    if (const size_t colon = line.find(':'); colon != std::string_view::npos) {
      const std::string_view key = Trim(line.substr(0, colon));
      const std::string_view page = Trim(line.substr(colon + 1));
      if (!key.empty() && !page.empty()) index.keywords_[Lower(key)] = std::string(page);
      continue;
    }
    if (const size_t eq = line.find('='); eq != std::string_view::npos) {
      const std::string_view key = Trim(line.substr(0, eq));
      const std::string_view page = Trim(line.substr(eq + 1));
      if (Lower(key) == "contents" && !page.empty()) index.contents_ = std::string(page);
      continue;
    }
    const size_t space = line.find_first_of(" \t");
    if (space == std::string_view::npos) continue;
    // "120 links.html" splits at the first blank into 120 and "links.html"; a first word that is
    // not a number drops the line.
    const std::optional<int> number = ParseNumber(line.substr(0, space));
    const std::string_view page = Trim(line.substr(space));
    if (number && !page.empty()) index.contexts_[*number] = std::string(page);
  }
  return index;
}

bool HelpIndex::Load(const std::string& path) {
  *this = HelpIndex();
  // Binary mode leaves CRLF line ends in the text; Trim removes the '\r' in Parse.
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::ostringstream text;
  text << in.rdbuf();
  *this = Parse(text.str());
  return true;
}

std::optional<std::string> HelpIndex::PageForContext(int context) const {
  const auto it = contexts_.find(context);
  if (it == contexts_.end()) return std::nullopt;
  return it->second;
}

std::optional<std::string> HelpIndex::PageForKeyword(std::string_view keyword) const {
  const auto it = keywords_.find(Lower(Trim(keyword)));
  if (it == keywords_.end()) return std::nullopt;
  return it->second;
}

std::optional<std::string> HelpIndex::PageForTopic(std::string_view topic) const {
  const std::optional<int> number = ParseNumber(Trim(topic));
  // Zero stands for no topic, so "0" is looked up as a keyword, as is a number of ten or more
  // digits.
  if (number && *number != 0) return PageForContext(*number);
  return PageForKeyword(topic);
}

// Asks for the path of the index file and takes its parent, so the directory is the one that
// belongs to the index.
std::string HelpDirectory() {
  const std::string index = platform::ProgramDataFile(std::string("help/") + kHelpIndexFile);
  return std::filesystem::path(index).parent_path().string();
}

}  // namespace vexilo::widgets
