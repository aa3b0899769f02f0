// Resolving the words of procedure bodies, for phase 2 and for one word at a time.
#include "engine/query/word_resolution.h"

#include "engine/analysis.h"
#include "engine/query/file_procs.h"
#include "engine/query/tables.h"
#include "engine/text_utils.h"

namespace vexilo::query {

// The first of a name wins, for procedures and forms alike.
WordResolver::WordResolver(const Analysis& analysis, int32_t fileIdx) : a_(analysis) {
  if (!IsFileIndex(a_, fileIdx)) return;
  for (const int32_t k : BodyProcsOfFile(a_, fileIdx))
    procsByName_.emplace(ToLowerAscii(TrimTrailingSpaces(a_.Procs[k].Name)), k);
  for (int32_t f = 1; f <= a_.NumFiles; ++f) {
    const std::string_view name = TrimTrailingSpaces(a_.Files[f].FormName);
    if (!name.empty()) formsByName_.emplace(ToLowerAscii(name), f);
  }
}

void WordResolver::LoadLocals(int32_t procIdx) {
  localsOf_ = procIdx;
  localNames_.clear();
  if (const ProcRecord* proc = ProcAt(a_, procIdx))
    for (int32_t k = proc->FirstLocal; k != 0 && k <= proc->LastLocal && k <= a_.NumLocals; ++k)
      localNames_.emplace_back(ToLowerAscii(TrimTrailingSpaces(a_.LocalNames[k].Name)), k);
}

const WordMeaning& WordResolver::WorkOutMeaning(std::string_view w, int32_t curFile) {
  if (curFile != meaningsFile_) {
    meanings_.clear();
    meaningsFile_ = curFile;
  }
  key_.assign(w);
  WordMeaning meaning;
  if (a_.Lookups.Find(a_.KeywordTable, w) >= 0) {
    meaning = {WordKind::Keyword, 0};
  } else if (const int32_t k = LookupIdent(a_, w, curFile)) {
    meaning = {WordKind::Ident, k};
  } else if (const auto own = procsByName_.find(key_); own != procsByName_.end()) {
    meaning = {WordKind::OwnProc, own->second};
  } else if (const int32_t k = a_.FindPublicProc(w)) {
    meaning = {WordKind::PublicProc, k};
  } else if (const auto form = formsByName_.find(key_); form != formsByName_.end()) {
    meaning = {WordKind::Form, form->second};
  }
  return meanings_.emplace(key_, meaning).first->second;
}

WordMeaning ResolveWord(const Analysis& a, int32_t fileIdx, int32_t procIdx,
                        std::string_view word) {
  const std::string lower = ToLowerAscii(word);
  if (IsDecisionWord(lower)) return WordMeaning{WordKind::Keyword, 0};
  return WordResolver(a, fileIdx).Resolve(procIdx, lower);
}

// Phase 2 skips the declarations section through the first header and then moves to the
// next procedure on each header line (the line NextProcLine names).
int32_t ProcOfLine(const Analysis& a, int32_t fileIdx, int32_t line) {
  const FileRecord* file = FileAt(a, fileIdx);
  if (file == nullptr || !IsProcIndex(a, file->FirstProc)) return 0;
  int32_t cur = file->FirstProc;
  if (a.Procs[cur].IsDeclarations) {
    if (!IsProcIndex(a, cur + 1) || a.Procs[cur + 1].FileIdx != fileIdx) return 0;
    ++cur;
    if (line <= a.Procs[cur].DeclLine) return 0;
  }
  for (int32_t next = a.NextProcLine(cur); next != 0 && line >= next; next = a.NextProcLine(cur)) {
    if (line == next) return 0;
    ++cur;
  }
  return cur;
}

int32_t LookupIdent(const Analysis& a, std::string_view lowerName, int32_t fileIdx) {
  return a.FindIdent(lowerName, fileIdx);
}

}  // namespace vexilo::query
