// Phase 2 for one file: procedure bodies read again, word by word.
#include "engine/phase2/reference_analysis.h"

#include <string>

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

using Kind = FileReferences::Kind;

class FileRefs {
 public:
  FileRefs(const Analysis& analysis, const platform::HostFiles& files, int32_t fileIdx,
           ReferenceMarks& marks, ReadingControl& control, FileReferences& out)
      : a_(analysis),
        files_(files),
        fileIdx_(fileIdx),
        file_(analysis.Files[fileIdx]),
        marks_(marks),
        control_(control),
        out_(out),
        resolver_(analysis, fileIdx) {}

  void Run();

 private:
  void ReadBodies();
  void ResolveLine(std::string_view line);
  void ResolveWord(std::string_view word, std::string_view rest);
  // Whether the file use and identifier reference of a meaning were recorded for the
  // current file already; doing it again would change nothing.
  bool Recorded(const query::WordMeaning& meaning);
  void Add(Kind kind, int32_t from, int32_t to) { out_.findings.push_back({kind, from, to}); }
  // A file use is written once per used file: the tables would gain nothing from another.
  void AddFileUse(int32_t user, int32_t used) {
    if (!marks_.usedFiles.TestAndSet(static_cast<std::size_t>(used)))
      Add(Kind::FileUse, user, used);
  }
  // The decisions counted for the current procedure are written when it changes.
  void MoveTo(int32_t proc);

  const Analysis& a_;
  const platform::HostFiles& files_;
  int32_t fileIdx_;
  const FileRecord& file_;
  ReferenceMarks& marks_;
  ReadingControl& control_;
  FileReferences& out_;
  query::WordResolver resolver_;
  SourceReader reader_;
  int32_t cur_ = 0;
  int32_t decisions_ = 0;  // of cur_, not yet written
  int32_t marksFile_ = 0;  // the file the marks are for
  std::string lowered_;
};

void FileRefs::Run() {
  marks_.callees.Clear();
  if (!file_.IsBasic || file_.IsBinary) return;
  std::string error;
  if (!reader_.Open(files_, file_.Path, &error)) return;
  out_.read = true;
  // Only a description that phase 1 read is skipped; a form without the VERSION 2.00 line
  // was read as plain Basic text.
  if (HasFormText(file_)) SkipFormText(reader_);
  ReadBodies();
  MoveTo(0);
  out_.length = reader_.Length();
}

void FileRefs::ReadBodies() {
  const int32_t first = file_.FirstProc + 1;
  const int32_t last = first + query::BodyProcsOfFile(a_, fileIdx_).size() - 1;
  if (last < first) return;
  int64_t lineNo = 0;
  cur_ = first - 1;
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
    if (control_.StopRequested()) {
      out_.completed = false;
      return;
    }
    if (lineNo == nextStart) {
      MoveTo(cur_ + 1);
      nextStart = a_.NextProcLine(cur_);
    } else {
      ResolveLine(line);
    }
    control_.LineRead(reader_.Position());
  }
}

void FileRefs::MoveTo(int32_t proc) {
  if (decisions_ != 0) Add(Kind::Decisions, cur_, decisions_);
  decisions_ = 0;
  marks_.callees.Clear();
  cur_ = proc;
}

// The scanner lower-cases each word it finds: it finds the same words in either case, and
// comments and strings need no folding.
void FileRefs::ResolveLine(std::string_view line) {
  std::string_view rest = line;
  while (true) {
    const std::string_view word = NextIdentFolded(&rest, &lowered_);
    if (word.empty()) return;
    control_.WordFound();
    ResolveWord(word, rest);
  }
}

void FileRefs::ResolveWord(std::string_view w, std::string_view rest) {
  if (query::IsDecisionWord(w)) {
    if (w != "select") {
      ++decisions_;
    } else {
      std::string_view peek = rest;
      if (EqualsIgnoreCase(NextIdentView(&peek), "case")) decisions_ -= 2;
    }
    return;
  }
  const int32_t curFile = a_.Procs[cur_].FileIdx;
  if (curFile != marksFile_) {
    // The marks say what was recorded for one file.
    marksFile_ = curFile;
    marks_.idents.Clear();
    marks_.procs.Clear();
    marks_.forms.Clear();
    marks_.usedFiles.Clear();
  }
  const query::WordMeaning meaning = resolver_.Resolve(cur_, w);
  const bool newCallee =
      (meaning.kind == query::WordKind::OwnProc || meaning.kind == query::WordKind::PublicProc) &&
      !marks_.callees.TestAndSet(static_cast<std::size_t>(meaning.index));
  switch (meaning.kind) {
    case query::WordKind::Ident:
      if (Recorded(meaning)) break;
      AddFileUse(curFile, a_.Idents[meaning.index].FileIdx);
      Add(Kind::IdentUse, curFile, meaning.index);
      break;
    case query::WordKind::OwnProc:
      if (newCallee) Add(Kind::Call, cur_, meaning.index);
      break;
    case query::WordKind::PublicProc:
      if (newCallee) Add(Kind::Call, cur_, meaning.index);
      if (!Recorded(meaning)) AddFileUse(curFile, a_.Procs[meaning.index].FileIdx);
      break;
    case query::WordKind::Form:
      if (!Recorded(meaning)) AddFileUse(curFile, meaning.index);
      break;
    case query::WordKind::Keyword:
    case query::WordKind::Local:
    case query::WordKind::Nothing:
      break;
  }
}

bool FileRefs::Recorded(const query::WordMeaning& meaning) {
  TouchedMarks& marks = meaning.kind == query::WordKind::Ident  ? marks_.idents
                        : meaning.kind == query::WordKind::Form ? marks_.forms
                                                                : marks_.procs;
  return marks.TestAndSet(static_cast<std::size_t>(meaning.index));
}

// The host's progress and yield, as the run on the caller's thread reports them.
class HostReading : public ReadingControl {
 public:
  HostReading(Analysis& analysis, const ByteProgress& progress)
      : a_(analysis), progress_(progress) {}
  bool StopRequested() override { return a_.host().StopRequested(); }
  void LineRead(int64_t position) override {
    a_.host().SetProgress(progress_.finished + position - 1, a_.TotalBytes);
    a_.host().Yield();
  }
  void WordFound() override { a_.host().Yield(); }

 private:
  Analysis& a_;
  const ByteProgress& progress_;
};

}  // namespace

void ReferenceMarks::Fit(const Analysis& a) {
  idents.Resize(static_cast<std::size_t>(a.NumIdents) + 1);
  procs.Resize(static_cast<std::size_t>(a.NumProcs) + 1);
  callees.Resize(static_cast<std::size_t>(a.NumProcs) + 1);
  forms.Resize(static_cast<std::size_t>(a.NumFiles) + 1);
  usedFiles.Resize(static_cast<std::size_t>(a.NumFiles) + 1);
}

void LoadPhaseTwoTables(Analysis& a) {
  // Identifiers are looked up in the analysis's own name index, which phase 1 keeps up to
  // date: a second, lower-cased copy of every name would double the memory they take.
  // A keyword list that cannot be read is not reported; phase 2 then ignores no keyword.
  a.KeywordTable = a.Lookups.Load(platform::ProgramDataFile("freqkeyw.txt"));
}

void ReadFileReferences(const Analysis& analysis, const platform::HostFiles& files, int32_t fileIdx,
                        ReferenceMarks& marks, ReadingControl& control, FileReferences* out) {
  out->Clear();
  FileRefs(analysis, files, fileIdx, marks, control, *out).Run();
}

void ApplyFileReferences(Analysis& a, const FileReferences& refs) {
  for (const FileReferences::Finding& f : refs.findings) {
    switch (f.kind) {
      case Kind::IdentUse:
        a.Idents[f.to].IsAlive = true;
        a.AddIdentRef(f.to, f.from);
        break;
      case Kind::Call:
        a.AddCall(f.from, f.to);
        break;
      case Kind::FileUse:
        a.AddFileUse(f.from, f.to);
        break;
      case Kind::Decisions:
        a.Procs[f.from].Decisions += f.to;
        break;
    }
  }
}

bool AnalyzeFileRefs(Analysis& analysis, int32_t fileIdx, ByteProgress& progress,
                     ReferenceMarks& marks) {
  HostReading control(analysis, progress);
  FileReferences refs;
  ReadFileReferences(analysis, analysis.files(), fileIdx, marks, control, &refs);
  ApplyFileReferences(analysis, refs);
  if (!refs.read) return true;
  progress.finished += refs.length;
  analysis.host().SetProgress(progress.finished, analysis.TotalBytes);
  analysis.host().Yield();
  return refs.completed;
}

bool AnalyzeFileRefs(Analysis& analysis, int32_t fileIdx, ByteProgress& progress) {
  ReferenceMarks marks;
  marks.Fit(analysis);
  return AnalyzeFileRefs(analysis, fileIdx, progress, marks);
}

}  // namespace vexilo
