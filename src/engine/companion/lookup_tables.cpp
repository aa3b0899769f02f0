// The look-up tables: per distinct entry the ascending line numbers where it stands, so a word's
// first line is one hash look-up and each step over its repeats a binary search in that list.
#include "engine/companion/lookup_tables.h"

#include <algorithm>
#include <functional>
#include <limits>

#include "engine/text_chains.h"
#include "platform/regular_file.h"

namespace vexilo {

namespace {

// Line numbers and handles are 32-bit.
constexpr auto kMaxLines = static_cast<std::size_t>(std::numeric_limits<int32_t>::max());

}  // namespace

// The entries one after the other in one text, and per entry the next line with the same text.
struct LookupTables::Table {
  std::string text;
  std::vector<uint32_t> starts{0};  // entry k (1-based) is text[starts[k - 1], starts[k])
  TextChains<false> chains;

  std::string_view Entry(int32_t k) const {
    return std::string_view(text).substr(starts[k - 1], starts[k] - starts[k - 1]);
  }
  auto EntryOf() const {
    return [this](int32_t k) { return Entry(k); };
  }
  int32_t Count() const { return static_cast<int32_t>(starts.size()) - 1; }

  // False when the text would outgrow the 32-bit offsets.
  bool Add(std::string_view entry) {
    if (text.size() + entry.size() > std::numeric_limits<uint32_t>::max()) return false;
    text.append(entry);
    starts.push_back(static_cast<uint32_t>(text.size()));
    chains.Add(Count(), entry, EntryOf());
    return true;
  }
  // The 0-based line of the first entry equal to word; -1 when none.
  int32_t First(std::string_view word) const { return chains.First(word, EntryOf()) - 1; }
  int32_t NextLine(int32_t line) const { return chains.Next(line + 1, EntryOf()) - 1; }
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
    if (!table->Add(text.substr(lineStart, lineEnd - lineStart))) return 0;
    ++lineNo;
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
  const auto count = static_cast<int32_t>(std::min(lines.size(), kMaxLines));
  return Build(count, [&lines](int32_t k) { return std::string_view(lines[k]); });
}

int32_t LookupTables::Build(int32_t count, const std::function<std::string_view(int32_t)>& line) {
  if (tables_.size() >= kMaxLines) return 0;
  auto table = std::make_unique<Table>();
  table->starts.reserve(static_cast<std::size_t>(std::max(count, 0)) + 1);
  for (int32_t k = 0; k < count; ++k)
    if (!table->Add(line(k))) return 0;
  tables_.push_back(std::move(table));
  return static_cast<int32_t>(tables_.size());
}

int32_t LookupTables::Find(int32_t handle, std::string_view word) const {
  const Table* table = Get(handle);
  if (!table) return -1;
  return table->First(word);
}

int32_t LookupTables::FindNext(int32_t handle, std::string_view word, int32_t previous) const {
  const Table* table = Get(handle);
  if (!table) return -1;
  // A caller stepping through the repeats passes the line it was given last: one link on.
  if (previous >= 0 && previous < table->Count() && table->Entry(previous + 1) == word)
    return table->NextLine(previous);
  int32_t line = table->First(word);
  while (line >= 0 && line <= previous) line = table->NextLine(line);
  return line;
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
