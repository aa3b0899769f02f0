// The look-up tables: per distinct entry the ascending line numbers where it stands, so a word's
// first line is one hash look-up and each step over its repeats a binary search in that list.
#include "engine/companion/lookup_tables.h"

#include <algorithm>
#include <functional>
#include <limits>

#include "platform/regular_file.h"

namespace vexilo {

namespace {

// Lets the table be searched with a string_view without building a string.
struct WordHash {
  using is_transparent = void;
  std::size_t operator()(std::string_view word) const {
    return std::hash<std::string_view>{}(word);
  }
};

// Line numbers and handles are 32-bit.
constexpr auto kMaxLines = static_cast<std::size_t>(std::numeric_limits<int32_t>::max());

}  // namespace

struct LookupTables::Table {
  std::unordered_map<std::string, std::vector<int32_t>, WordHash, std::equal_to<>> lines;

  void Add(std::string_view entry, int32_t lineNo) {
    auto it = lines.find(entry);
    if (it == lines.end()) it = lines.emplace(std::string(entry), std::vector<int32_t>()).first;
    it->second.push_back(lineNo);
  }

  const std::vector<int32_t>* Find(std::string_view word) const {
    const auto it = lines.find(word);
    return it == lines.end() ? nullptr : &it->second;
  }
};

LookupTables::LookupTables() = default;
LookupTables::~LookupTables() = default;

// Handles are positions in tables_ plus one; an unloaded slot stays empty, so a stale handle
// finds nothing instead of reaching a newer table.
int32_t LookupTables::Load(const std::string& hostPath) {
  if (tables_.size() >= kMaxLines) return 0;
  std::string content;
  std::string error;
  if (!platform::ReadRegularFile(hostPath, &content, &error)) return 0;

  auto table = std::make_unique<Table>();
  const std::string_view text = content;
  std::size_t lineStart = 0;
  int32_t lineNo = 0;
  while (lineStart < text.size() && static_cast<std::size_t>(lineNo) < kMaxLines) {
    std::size_t lineEnd = text.find_first_of("\r\n", lineStart);
    if (lineEnd == std::string_view::npos) lineEnd = text.size();
    table->Add(text.substr(lineStart, lineEnd - lineStart), lineNo++);
    std::size_t next = lineEnd;
    if (next < text.size()) {
      next += (text[next] == '\r' && next + 1 < text.size() && text[next + 1] == '\n') ? 2 : 1;
    }
    lineStart = next;
  }
  tables_.push_back(std::move(table));
  return static_cast<int32_t>(tables_.size());
}

int32_t LookupTables::Build(const std::vector<std::string>& lines) {
  if (tables_.size() >= kMaxLines) return 0;
  auto table = std::make_unique<Table>();
  const std::size_t count = std::min(lines.size(), kMaxLines);
  for (std::size_t k = 0; k < count; ++k) table->Add(lines[k], static_cast<int32_t>(k));
  tables_.push_back(std::move(table));
  return static_cast<int32_t>(tables_.size());
}

int32_t LookupTables::Find(int32_t handle, std::string_view word) const {
  const Table* table = Get(handle);
  if (!table) return -1;
  const std::vector<int32_t>* at = table->Find(word);
  return at ? at->front() : -1;
}

int32_t LookupTables::FindNext(int32_t handle, std::string_view word, int32_t previous) const {
  const Table* table = Get(handle);
  if (!table) return -1;
  const std::vector<int32_t>* at = table->Find(word);
  if (!at) return -1;
  const auto next = std::upper_bound(at->begin(), at->end(), previous);
  return next == at->end() ? -1 : *next;
}

void LookupTables::Unload(int32_t handle) {
  if (handle <= 0 || static_cast<std::size_t>(handle) > tables_.size()) return;
  tables_[handle - 1].reset();
}

const LookupTables::Table* LookupTables::Get(int32_t handle) const {
  if (handle <= 0 || static_cast<std::size_t>(handle) > tables_.size()) return nullptr;
  return tables_[handle - 1].get();
}

}  // namespace vexilo
