// What a word of a procedure body names, resolved as phase 2 resolves it: the decision
// words, then the keyword list, then a local of the procedure, a module-level identifier of
// the file or a global one, a procedure of the same file, a public procedure, a form. Phase 2
// records its references through it; a viewer asks it for one word at one place, and both
// get the same answer.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/analysis.h"
#include "engine/word_table.h"

namespace vexilo::query {

enum class WordKind : uint8_t {
  Keyword,     // a decision word or a word of the keyword list
  Local,       // index: the LocalNames entry
  Ident,       // index: the Idents entry
  OwnProc,     // index: the Procs entry, in the same file
  PublicProc,  // index: the Procs entry
  Form,        // index: the Files entry of the form
  Nothing,
};

struct WordMeaning {
  WordKind kind = WordKind::Nothing;
  int32_t index = 0;
};

// The words that count decisions (select, then, do, wend, case); lower-cased.
inline bool IsDecisionWord(std::string_view w) {
  return w == "select" || w == "then" || w == "do" || w == "wend" || w == "case";
}

// Resolves the words of one file's procedures. The identifier and keyword look-up tables of
// phase 2 must be loaded (they stay loaded after a run until the next one begins); without
// them no word is a keyword or an identifier. What does not depend on the procedure is
// worked out once per word. A resolver only reads the analysis, so several threads may each
// use one of their own at once.
class WordResolver {
 public:
  WordResolver(const Analysis& analysis, int32_t fileIdx);

  // lowerWord: lower-cased, not a decision word. procIdx: the procedure whose body holds it.
  // Phase 2 asks once per word of the project, so the common path stays in this header:
  // one hash and one probe of the file's word table, where the locals of the procedure are
  // marked too. A local hides every meaning but a keyword's, so for a word that is a local
  // wherever it is met only the keyword list is asked.
  WordMeaning Resolve(int32_t procIdx, std::string_view lowerWord) {
    const int32_t curFile = FileOfProc(procIdx);
    if (curFile != wordsFile_) StartFile(curFile);
    if (localsOf_ != procIdx) LoadLocals(procIdx);
    WordSlot& slot = *words_.Insert(lowerWord, WordHash(lowerWord)).first;
    if (slot.local != 0 && slot.localOf == procIdx) {
      if (slot.known == Known::Nothing) WorkOutKeyword(slot, lowerWord);
      return slot.kind == WordKind::Keyword ? slot.Meaning()
                                            : WordMeaning{WordKind::Local, slot.local};
    }
    if (slot.known != Known::All) WorkOutMeaning(slot, lowerWord, curFile);
    return slot.Meaning();
  }

 private:
  enum class Known : uint8_t { Nothing, NotKeyword, All };
  // A word of the file: its meaning outside any procedure as far as known, and the first
  // local of that name in the procedure localOf (local = 0: none seen yet). Packed, as one
  // is met for every word: the table of a big file is read all over.
  struct WordSlot {
    int32_t index = 0;
    int32_t localOf = 0;
    int32_t local = 0;
    WordKind kind = WordKind::Nothing;
    Known known = Known::Nothing;

    WordMeaning Meaning() const { return WordMeaning{kind, index}; }
    void SetMeaning(WordMeaning meaning) {
      kind = meaning.kind;
      index = meaning.index;
    }
  };

  int32_t FileOfProc(int32_t procIdx) const {
    return procIdx >= 1 && procIdx <= a_.NumProcs ? a_.Procs[procIdx].FileIdx : 0;
  }
  void StartFile(int32_t curFile);
  void WorkOutKeyword(WordSlot& slot, std::string_view lowerWord) const;
  void WorkOutMeaning(WordSlot& slot, std::string_view lowerWord, int32_t curFile) const;
  void LoadLocals(int32_t procIdx);

  const Analysis& a_;
  WordTable<int32_t> procsByName_;  // the file's procedures after its declarations record
  WordTable<int32_t> formsByName_;  // first file of a form name
  WordTable<WordSlot> words_;       // the words of wordsFile_ met so far
  int32_t wordsFile_ = 0;
  int32_t localsOf_ = 0;  // the procedure whose locals are marked in words_
  std::string folded_;
};

// One word (any letter case) at one place: in the body of procIdx of file fileIdx.
WordMeaning ResolveWord(const Analysis& analysis, int32_t fileIdx, int32_t procIdx,
                        std::string_view word);

// The procedure whose body phase 2 read line (1-based, counted after a form's description
// as phase 1 counts them), 0 when phase 2 resolves no word there: the declarations section,
// procedure headers, or a line outside the file's procedures.
int32_t ProcOfLine(const Analysis& analysis, int32_t fileIdx, int32_t line);

// The index in Idents of a module-level identifier of the file or a global one, the first
// in table order of that name (letter case ignored); 0 when none.
int32_t LookupIdent(const Analysis& analysis, std::string_view lowerName, int32_t fileIdx);

}  // namespace vexilo::query
