// Phase 2 for one file: procedure bodies read again, word by word.
#include "engine/phase2/reference_analysis.h"

#include <string>
#include <vector>

#include "engine/analysis.h"
#include "engine/companion/identifier_scanner.h"
#include "engine/phase1/form_description.h"
#include "engine/phase1/source_reader.h"
#include "engine/query/file_procs.h"
#include "engine/query/word_resolution.h"
#include "engine/text_utils.h"
#include "platform/program_files.h"

namespace vexilo {
namespace {

class FileRefs {
 public:
  FileRefs(Analysis& analysis, int32_t fileIdx, ByteProgress& progress)
      : a_(analysis),
        fileIdx_(fileIdx),
        file_(analysis.Files[fileIdx]),
        progress_(progress),
        resolver_(analysis, fileIdx) {}

  bool Run();

 private:
  void ResolveLine(std::string_view line);
  void ResolveWord(std::string_view word, std::string_view rest);
  // Whether the file use and identifier reference of a meaning were recorded for the
  // current file already; doing it again would change nothing.
  bool Recorded(const query::WordMeaning& meaning, int32_t curFile);

  Analysis& a_;
  int32_t fileIdx_;
  FileRecord& file_;
  ByteProgress& progress_;
  query::WordResolver resolver_;
  SourceReader reader_;
  int32_t cur_ = 0;
  int32_t first_ = 0;
  int32_t last_ = 0;
  int32_t recordedFile_ = 0;  // the file the recorded flags are for
  std::vector<char> identRecorded_, procRecorded_, formRecorded_;
  std::string lowered_;
};

bool FileRefs::Run() {
  if (!file_.IsBasic || file_.IsBinary) return true;
  std::string error;
  if (!reader_.Open(a_.files(), file_.Path, &error)) return true;
  const std::string path = file_.Path;
  // Only a description that phase 1 read is skipped; a form without the VERSION 2.00 line
  // was read as plain Basic text.
  if (HasFormText(file_)) SkipFormText(reader_);
  bool completed = true;
  first_ = file_.FirstProc + 1;
  last_ = first_ + query::BodyProcsOfFile(a_, fileIdx_).size() - 1;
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

// Words are lower-cased one by one: the scanner finds the same words in either case, and
// comments and strings need no folding.
void FileRefs::ResolveLine(std::string_view line) {
  std::string_view rest = line;
  while (true) {
    const std::string_view word = NextIdentFolded(&rest, &lowered_);
    if (word.empty()) return;
    a_.host().Yield();
    ResolveWord(word, rest);
  }
}

void FileRefs::ResolveWord(std::string_view w, std::string_view rest) {
  ProcRecord& cur = a_.Procs[cur_];
  if (query::IsDecisionWord(w)) {
    if (w != "select") {
      ++cur.Decisions;
    } else {
      std::string_view peek = rest;
      if (EqualsIgnoreCase(NextIdentView(&peek), "case")) cur.Decisions -= 2;
    }
    return;
  }
  const int32_t curFile = cur.FileIdx;
  const query::WordMeaning meaning = resolver_.Resolve(cur_, w);
  switch (meaning.kind) {
    case query::WordKind::Ident:
      if (Recorded(meaning, curFile)) break;
      a_.Idents[meaning.index].IsAlive = true;
      a_.AddFileUse(curFile, a_.Idents[meaning.index].FileIdx);
      a_.AddIdentRef(meaning.index, curFile);
      break;
    case query::WordKind::OwnProc:
      a_.AddCall(cur_, meaning.index);
      break;
    case query::WordKind::PublicProc:
      a_.AddCall(cur_, meaning.index);
      if (!Recorded(meaning, curFile)) a_.AddFileUse(curFile, a_.Procs[meaning.index].FileIdx);
      break;
    case query::WordKind::Form:
      if (!Recorded(meaning, curFile)) a_.AddFileUse(curFile, meaning.index);
      break;
    case query::WordKind::Keyword:
    case query::WordKind::Local:
    case query::WordKind::Nothing:
      break;
  }
}

bool FileRefs::Recorded(const query::WordMeaning& meaning, int32_t curFile) {
  if (curFile != recordedFile_) {
    recordedFile_ = curFile;
    identRecorded_.assign(static_cast<std::size_t>(a_.NumIdents) + 1, 0);
    procRecorded_.assign(static_cast<std::size_t>(a_.NumProcs) + 1, 0);
    formRecorded_.assign(static_cast<std::size_t>(a_.NumFiles) + 1, 0);
  }
  std::vector<char>& flags = meaning.kind == query::WordKind::Ident  ? identRecorded_
                             : meaning.kind == query::WordKind::Form ? formRecorded_
                                                                     : procRecorded_;
  char& flag = flags[static_cast<std::size_t>(meaning.index)];
  const bool was = flag != 0;
  flag = 1;
  return was;
}

}  // namespace

void LoadPhaseTwoTables(Analysis& a) {
  // Identifiers are looked up in the analysis's own name index, which phase 1 keeps up to
  // date: a second, lower-cased copy of every name would double the memory they take.
  // A keyword list that cannot be read is not reported; phase 2 then ignores no keyword.
  a.KeywordTable = a.Lookups.Load(platform::ProgramDataFile("freqkeyw.txt"));
}

bool AnalyzeFileRefs(Analysis& analysis, int32_t fileIdx, ByteProgress& progress) {
  return FileRefs(analysis, fileIdx, progress).Run();
}

}  // namespace vexilo
