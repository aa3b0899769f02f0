// Candidates come from the tables (upper-case paths) and the user's choices (host paths); all
// are kept resolved, so that one file is one entry whichever way it was named.
#include "tools/archive_packer.h"

#include <algorithm>
#include <array>

#include "engine/path_utils.h"

namespace vexilo::tools {
namespace {

// A list file naming list files names itself sooner or later; this ends such a chain.
constexpr int kMaxListDepth = 8;

std::string UpperAscii(std::string text) {
  for (char& c : text)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - ('a' - 'A'));
  return text;
}

// The extension after the last dot of the file name, in upper case, not cut to three letters.
std::string ExtensionOf(std::string_view path) {
  const std::string name = FileNameOnly(path);
  const std::size_t dot = name.rfind('.');
  return dot == std::string::npos ? std::string() : UpperAscii(name.substr(dot + 1));
}

std::string_view TrimLine(std::string_view line) {
  const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
  while (!line.empty() && blank(line.front())) line.remove_prefix(1);
  while (!line.empty() && blank(line.back())) line.remove_suffix(1);
  return line;
}

}  // namespace

std::string PackingList::OnDisk(std::string_view path) const {
  std::string resolved = files_->Resolve(path);
  // A relative path (a project opened by a relative name) starts in the current directory; a
  // library named without a directory, or on a drive that maps nowhere, stays as named.
  const bool relative = !resolved.empty() && resolved[0] != '/' &&
                        resolved.find('/') != std::string::npos && FileDrive(resolved).empty();
  if (relative) resolved = files_->CurrentDir() + "/" + resolved;
  return resolved;
}

bool PackedByDefault(const Analysis& analysis, int32_t fileIdx) {
  if (fileIdx < 1 || fileIdx > analysis.NumFiles) return false;
  const FileRecord& file = analysis.Files[static_cast<std::size_t>(fileIdx)];
  const std::string ext = ExtensionOf(file.Path);
  if (analysis.AnalysisPhase >= 1) return file.IsBasic || ext == "FRX";
  static constexpr std::array<std::string_view, 5> kSourceExtensions{"FRM", "FRX", "BAS", "TXT",
                                                                     "GLB"};
  return std::find(kSourceExtensions.begin(), kSourceExtensions.end(), ext) !=
         kSourceExtensions.end();
}

void PackingList::FillFromProject(const Analysis& analysis) {
  entries_.clear();
  for (int32_t i = 1; i <= analysis.NumFiles; ++i) {
    const FileRecord& file = analysis.Files[static_cast<std::size_t>(i)];
    entries_.push_back({OnDisk(file.Path), PackedByDefault(analysis, i)});
  }
  if (!analysis.ProjectPath.empty()) entries_.push_back({OnDisk(analysis.ProjectPath), true});
}

bool PackingList::Add(std::string_view path, std::string* error) {
  const std::string resolved = OnDisk(path);
  if (ExtensionOf(resolved) == "LST") return AddListFile(resolved, 0, error);
  AddFile(resolved, true);
  return true;
}

bool PackingList::AddListFile(const std::string& listPath, int depth, std::string* error) {
  std::string text;
  std::string reason;
  if (depth >= kMaxListDepth) {
    if (error) *error = "The list file " + listPath + " names list files without end.";
    return false;
  }
  if (!files_->ReadFile(listPath, &text, &reason)) {
    if (error) *error = "Cannot read the list file " + listPath + ": " + reason;
    return false;
  }
  const std::string dir = FileDirAsWritten(listPath);
  std::string_view rest(text);
  bool ok = true;
  while (!rest.empty()) {
    const std::size_t end = rest.find('\n');
    const std::string_view line = TrimLine(rest.substr(0, end));
    rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
    if (line.empty()) continue;
    const std::string named = OnDisk(CombinePathAsWritten(*files_, dir, line));
    if (ExtensionOf(named) == "LST")
      ok = AddListFile(named, depth + 1, error) && ok;
    else
      AddFile(named, true);
  }
  return ok;
}

void PackingList::AddFile(std::string path, bool selected) {
  const bool present = std::any_of(entries_.begin(), entries_.end(),
                                   [&](const PackEntry& entry) { return entry.path == path; });
  if (!present) entries_.push_back({std::move(path), selected});
}

void PackingList::SetSelected(std::size_t index, bool selected) {
  if (index < entries_.size()) entries_[index].selected = selected;
}

std::vector<std::string> PackingList::SelectedPaths() const {
  std::vector<std::string> paths;
  for (const PackEntry& entry : entries_)
    if (entry.selected) paths.push_back(entry.path);
  return paths;
}

}  // namespace vexilo::tools
