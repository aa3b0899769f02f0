// Resolving the words of procedure bodies, for phase 2 and for one word at a time.
#include "engine/query/word_resolution.h"

#include "engine/analysis.h"
#include "engine/query/file_procs.h"
#include "engine/query/tables.h"
#include "engine/text_utils.h"

namespace vexilo::query {

namespace {

// Lower-cased into out, trailing spaces dropped: the stored names' form of a word.
std::string_view FoldedName(std::string_view name, std::string* out) {
  out->assign(TrimTrailingSpaces(name));
  for (char& c : *out)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
  return *out;
}

// The first of a name wins, for procedures and forms alike.
void AddFirst(WordTable<int32_t>& table, std::string_view name, int32_t k) {
  const auto [value, added] = table.Insert(name, WordHash(name));
  if (added) *value = k;
}

int32_t FindIn(const WordTable<int32_t>& table, std::string_view word, uint64_t hash) {
  const int32_t* k = table.Find(word, hash);
  return k == nullptr ? 0 : *k;
}

}  // namespace

WordResolver::WordResolver(const Analysis& analysis, int32_t fileIdx) : a_(analysis) {
  if (!IsFileIndex(a_, fileIdx)) return;
  for (const int32_t k : BodyProcsOfFile(a_, fileIdx))
    AddFirst(procsByName_, FoldedName(a_.Procs[k].Name, &folded_), k);
  for (int32_t f = 1; f <= a_.NumFiles; ++f) {
    const std::string_view name = FoldedName(a_.Files[f].FormName, &folded_);
    if (!name.empty()) AddFirst(formsByName_, name, f);
  }
}

void WordResolver::StartFile(int32_t curFile) {
  words_.Clear();
  wordsFile_ = curFile;
  localsOf_ = 0;
}

// A local is marked on its word's slot; the marks of the procedure before stay behind but
// name another procedure.
void WordResolver::LoadLocals(int32_t procIdx) {
  localsOf_ = procIdx;
  const ProcRecord* proc = ProcAt(a_, procIdx);
  if (proc == nullptr) return;
  for (int32_t k = proc->FirstLocal; k != 0 && k <= proc->LastLocal && k <= a_.NumLocals; ++k) {
    const std::string_view name = FoldedName(a_.LocalNames[k].Name, &folded_);
    WordSlot& slot = *words_.Insert(name, WordHash(name)).first;
    if (slot.local != 0 && slot.localOf == procIdx) continue;
    slot.localOf = procIdx;
    slot.local = k;
  }
}

void WordResolver::WorkOutKeyword(WordSlot& slot, std::string_view w) const {
  const bool keyword = a_.Lookups.Find(a_.KeywordTable, w) >= 0;
  slot.SetMeaning(keyword ? WordMeaning{WordKind::Keyword, 0} : WordMeaning{});
  slot.known = keyword ? Known::All : Known::NotKeyword;
}

void WordResolver::WorkOutMeaning(WordSlot& slot, std::string_view w, int32_t curFile) const {
  if (slot.known == Known::Nothing) WorkOutKeyword(slot, w);
  if (slot.known == Known::All) return;
  slot.known = Known::All;
  const uint64_t hash = WordHash(w);
  if (const int32_t k = LookupIdent(a_, w, curFile)) {
    slot.SetMeaning({WordKind::Ident, k});
  } else if (const int32_t k = FindIn(procsByName_, w, hash)) {
    slot.SetMeaning({WordKind::OwnProc, k});
  } else if (const int32_t k = a_.LookupPublicProc(w)) {
    slot.SetMeaning({WordKind::PublicProc, k});
  } else if (const int32_t k = FindIn(formsByName_, w, hash)) {
    slot.SetMeaning({WordKind::Form, k});
  }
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
