// One pass over a declarations section, word by word as the hypertext view cuts it.
#include "exports/declared_names.h"

#include <algorithm>
#include <string_view>

#include "engine/analysis.h"
#include "engine/companion/identifier_scanner.h"
#include "engine/query/hypertext_text.h"
#include "engine/query/tables.h"
#include "engine/text_utils.h"

namespace vexilo::exports {
namespace {

// Notes every wanted word of one line in found, under its lower-cased form. The caller hands the
// lines over in order and try_emplace leaves an existing key alone, so the first line a name
// stands on wins.
void NoteWords(std::string_view line, DeclaredAt at,
               const std::unordered_set<std::string>& lowerNames,
               std::unordered_map<std::string, DeclaredAt>* found) {
  std::size_t pos = 0;
  while (pos < line.size()) {
    int32_t start = -1, end = -1;
    // The scanner sees only the rest of the line, so start and end count from pos and must be
    // shifted back; a negative start ends the line.
    FindNextIdentifier(line.substr(pos), &start, &end);
    if (start < 0) break;
    const std::size_t wordStart = pos + static_cast<std::size_t>(start);
    const std::size_t wordEnd = pos + static_cast<std::size_t>(end);
    std::string lower = ToLowerAscii(line.substr(wordStart, wordEnd - wordStart));
    if (lowerNames.contains(lower)) found->try_emplace(std::move(lower), at);
    // At least one past the word's start, so the loop advances even on an empty word.
    pos = std::max(wordEnd, wordStart + 1);
  }
}

}  // namespace

bool FindDeclaredNames(const Analysis& a, int32_t fileIdx,
                       const std::unordered_set<std::string>& lowerNames,
                       std::unordered_map<std::string, DeclaredAt>* found, std::string* error) {
  found->clear();
  const FileRecord* file = query::FileAt(a, fileIdx);
  query::ShownRange range;
  // An unknown file or one without a shown range declares nothing: success with an empty map.
  if (file == nullptr || !query::ShownRangeOf(a, file->FirstProc, &range)) return true;
  query::ShownTextReader reader;
  if (!reader.Open(a, range, error)) return false;
  std::string_view line;
  // found holds only keys from lowerNames, so equal sizes mean that every name has its place and
  // the rest need not be read.
  while (found->size() < lowerNames.size() && reader.Next(&line))
    NoteWords(line, {reader.lineNo(), reader.linePos()}, lowerNames, found);
  return true;
}

}  // namespace vexilo::exports
