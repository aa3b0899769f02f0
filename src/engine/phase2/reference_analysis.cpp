// Phase 2 for one file: procedure bodies read again, word by word.
#include "engine/phase2/reference_analysis.h"

#include <string>

#include "engine/analysis.h"
#include "engine/companion/identifier_scanner.h"
#include "engine/phase1/source_reader.h"
#include "engine/string_map.h"
#include "engine/text_utils.h"
#include "platform/program_files.h"

namespace vexilo {
namespace {

// A form's description is skipped exactly as phase 1 read it, so the line numbers agree.
void SkipFormDescription(SourceReader& reader) {
  int depth = 0;
  while (!reader.AtEnd()) {
    const std::string_view line = TrimLeft(reader.ReadLine());
    const char first = line.empty() ? '\0' : static_cast<char>(line[0] | 0x20);
    if (first == 'b' && LeftStriComp("begin ", line)) {
      ++depth;
    } else if (first == 'e' && LeftStriComp("end", line)) {
      if (--depth == 0) return;
    }
  }
}

// What a word names for the file being read, after the keyword test (rules 3 and 5 to 8);
// only the local names depend on the procedure, so the rest is worked out once a file.
struct WordMeaning {
  enum Kind : uint8_t { Keyword, Ident, OwnProc, PublicProc, Form, Nothing } kind;
  // The file use and identifier reference of the word were recorded for this file; doing it
  // again would change nothing.
  bool recorded;
  int32_t index;
};

class FileRefs {
 public:
  FileRefs(Analysis& analysis, int32_t fileIdx, ByteProgress& progress)
      : a_(analysis), fileIdx_(fileIdx), file_(analysis.Files[fileIdx]), progress_(progress) {}

  bool Run();

 private:
  void IndexProcedures();
  void ResolveLine(std::string_view line);
  void ResolveWord(std::string_view word, std::string_view rest);
  WordMeaning& Meaning(std::string_view word, int32_t curFile);
  // FindLocal for the lower-cased words of the current procedure.
  bool IsLocal(std::string_view word);

  Analysis& a_;
  int32_t fileIdx_;
  FileRecord& file_;
  ByteProgress& progress_;
  SourceReader reader_;
  int32_t cur_ = 0;
  int32_t first_ = 0;
  int32_t last_ = 0;
  StringMap<int32_t> procsByName_;  // first of first..last by name
  StringMap<int32_t> formsByName_;  // first file of a form name
  StringMap<WordMeaning> meanings_;
  int32_t localsOf_ = 0;  // the procedure localNames_ holds
  std::vector<std::string> localNames_;
  int32_t meaningsFile_ = 0;  // the file meanings_ were worked out for
  std::string lowered_;
  std::string key_;
};

bool FileRefs::Run() {
  if (!file_.IsBasic || file_.IsBinary) return true;
  std::string error;
  if (!reader_.Open(a_.files(), file_.Path, &error)) return true;
  const std::string path = file_.Path;
  // Only a description that phase 1 read is skipped; a form without the VERSION 2.00 line
  // was read as plain Basic text.
  if (file_.IsForm && file_.Version == 2 && !file_.IsBinary) SkipFormDescription(reader_);
  bool completed = true;
  IndexProcedures();
  if (last_ >= first_) {
    int64_t lineNo = 0;
    cur_ = first_ - 1;
    if (cur_ < a_.NumProcs && a_.Procs[cur_].IsDeclarations) {
      ++cur_;
      const int32_t header = a_.Procs[cur_].FileIdx == fileIdx_ ? a_.Procs[cur_].DeclLine : -1;
      while (!reader_.AtEnd() && lineNo != header) {
        reader_.ReadLine();
        ++lineNo;
      }
    }
    int32_t nextStart = a_.NextProcLine(cur_);
    while (!reader_.AtEnd()) {
      const std::string_view raw = reader_.ReadLine();
      ++lineNo;
      const std::string_view line = TrimRight(raw);
      if (line.empty() || line[0] == '\'') continue;
      if (a_.host().StopRequested()) {
        completed = false;
        break;
      }
      if (lineNo == nextStart) {
        ++cur_;
        nextStart = a_.NextProcLine(cur_);
      } else {
        ResolveLine(line);
      }
      a_.host().SetProgress(progress_.finished + reader_.Position() - 1, a_.TotalBytes);
      a_.host().Yield();
    }
  }
  progress_.finished += reader_.Length();
  a_.host().SetProgress(progress_.finished, a_.TotalBytes);
  a_.host().Yield();
  return completed;
}

// The file's procedures after its declarations record, and the form names of the project;
// the first of a name wins.
void FileRefs::IndexProcedures() {
  first_ = file_.FirstProc + 1;
  last_ = first_ - 1;
  if (file_.FirstProc == 0) return;
  for (int32_t k = first_; k <= a_.NumProcs && a_.Files[a_.Procs[k].FileIdx].Path == file_.Path;
       ++k) {
    last_ = k;
    procsByName_.emplace(ToLowerAscii(TrimTrailingSpaces(a_.Procs[k].Name)), k);
  }
  for (int32_t f = 1; f <= a_.NumFiles; ++f) {
    const std::string_view name = TrimTrailingSpaces(a_.Files[f].FormName);
    if (!name.empty()) formsByName_.emplace(ToLowerAscii(name), f);
  }
}

// Words are lower-cased one by one: the scanner finds the same words in either case, and
// comments and strings need no folding.
void FileRefs::ResolveLine(std::string_view line) {
  std::string_view rest = line;
  while (true) {
    const std::string_view word = NextIdentView(&rest);
    if (word.empty()) return;
    a_.host().Yield();
    lowered_.assign(word);
    for (char& c : lowered_)
      if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
    ResolveWord(lowered_, rest);
  }
}

void FileRefs::ResolveWord(std::string_view w, std::string_view rest) {
  ProcRecord& cur = a_.Procs[cur_];
  if (w == "select") {
    std::string_view peek = rest;
    if (EqualsIgnoreCase(NextIdentView(&peek), "case")) cur.Decisions -= 2;
    return;
  }
  if (w == "then" || w == "do" || w == "wend" || w == "case") {
    ++cur.Decisions;
    return;
  }
  const int32_t curFile = cur.FileIdx;
  WordMeaning& meaning = Meaning(w, curFile);
  if (meaning.kind == WordMeaning::Keyword || IsLocal(w)) return;
  switch (meaning.kind) {
    case WordMeaning::Ident:
      if (meaning.recorded) break;
      a_.Idents[meaning.index].IsAlive = true;
      a_.AddFileUse(curFile, a_.Idents[meaning.index].FileIdx);
      a_.AddIdentRef(meaning.index, curFile);
      meaning.recorded = true;
      break;
    case WordMeaning::OwnProc:
      a_.AddCall(cur_, meaning.index);
      break;
    case WordMeaning::PublicProc:
      a_.AddCall(cur_, meaning.index);
      if (!meaning.recorded) a_.AddFileUse(curFile, a_.Procs[meaning.index].FileIdx);
      meaning.recorded = true;
      break;
    case WordMeaning::Form:
      if (!meaning.recorded) a_.AddFileUse(curFile, meaning.index);
      meaning.recorded = true;
      break;
    case WordMeaning::Keyword:
    case WordMeaning::Nothing:
      break;
  }
}

bool FileRefs::IsLocal(std::string_view word) {
  if (localsOf_ != cur_) {
    localsOf_ = cur_;
    localNames_.clear();
    const ProcRecord& proc = a_.Procs[cur_];
    for (int32_t k = proc.FirstLocal; k != 0 && k <= proc.LastLocal && k <= a_.NumLocals; ++k)
      localNames_.push_back(ToLowerAscii(TrimTrailingSpaces(a_.LocalNames[k].Name)));
  }
  for (const std::string& name : localNames_)
    if (name == word) return true;
  return false;
}

WordMeaning& FileRefs::Meaning(std::string_view w, int32_t curFile) {
  if (curFile != meaningsFile_) {
    meanings_.clear();
    meaningsFile_ = curFile;
  }
  if (const auto known = meanings_.find(w); known != meanings_.end()) return known->second;
  key_.assign(w);
  WordMeaning meaning{WordMeaning::Nothing, false, 0};
  if (a_.Lookups.Lookup_Find(a_.KeywordTable, w) >= 0) {
    meaning = {WordMeaning::Keyword, false, 0};
  } else if (const int32_t k = LookupIdent(a_, w, curFile)) {
    meaning = {WordMeaning::Ident, false, k};
  } else if (const auto own = procsByName_.find(key_); own != procsByName_.end()) {
    meaning = {WordMeaning::OwnProc, false, own->second};
  } else if (const int32_t k = a_.FindPublicProc(w)) {
    meaning = {WordMeaning::PublicProc, false, k};
  } else if (const auto form = formsByName_.find(key_); form != formsByName_.end()) {
    meaning = {WordMeaning::Form, false, form->second};
  }
  return meanings_.emplace(key_, meaning).first->second;
}

}  // namespace

int32_t LookupIdent(const Analysis& a, std::string_view lowerName, int32_t fileIdx) {
  int32_t n = -1;
  while (true) {
    n = a.Lookups.LookUp_FindNext(a.IdentTable, lowerName, n);
    if (n < 0 || n + 1 > a.NumIdents) return 0;
    const IdentRecord& ident = a.Idents[n + 1];
    if (ident.FileIdx == fileIdx || ident.IsGlobal) return n + 1;
  }
}

void LoadPhaseTwoTables(Analysis& a) {
  std::vector<std::string> names;
  names.reserve(a.NumIdents);
  for (int32_t i = 1; i <= a.NumIdents; ++i)
    names.push_back(ToLowerAscii(TrimTrailingSpaces(a.Idents[i].Name)));
  a.IdentTable = a.Lookups.LookUp_Build(names);
  if (a.IdentTable == 0) {
    Message message{"Cannot use non-local identifier table", MessageIcon::Exclamation};
    message.title = "Out of memory";
    a.host().ShowMessage(message);
  }
  // A keyword list that cannot be read is not reported; phase 2 then ignores no keyword.
  a.KeywordTable = a.Lookups.LookUp_Load(platform::ProgramDataFile("freqkeyw.txt"));
}

bool AnalyzeFileRefs(Analysis& analysis, int32_t fileIdx, ByteProgress& progress) {
  return FileRefs(analysis, fileIdx, progress).Run();
}

}  // namespace vexilo
