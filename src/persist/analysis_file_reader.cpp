// The analysis file reader behind the driver's SavedAnalysis.
#include "persist/analysis_file_reader.h"

#include <unordered_map>

#include "engine/analysis.h"
#include "engine/path_utils.h"
#include "engine/query/file_procs.h"
#include "engine/text_utils.h"
#include "persist/anl_items.h"
#include "persist/reference_part.h"

namespace vexilo::persist {
namespace {

// Sections are found by path through an index of their headers, whatever the order of the
// project's files: the writer follows the project file, which is rarely sorted.
class AnalysisFileReader : public SavedAnalysis {
 public:
  explicit AnalysisFileReader(std::string text) : items_(std::move(text)) { IndexSections(); }

  void MatchSection(Analysis& a, int32_t fileIdx) override;
  bool LoadFileSection(Analysis& a, int32_t fileIdx) override;
  bool ReadReferences(Analysis& a) override;
  bool HasReferences(const Analysis& a, int32_t fileIdx) const override {
    return refsRead_ && a.Files[fileIdx].Unchanged && refs_.HasSection(fileIdx);
  }
  void ApplyReferences(Analysis& a, int32_t fileIdx) override { refs_.Apply(a, fileIdx); }

 private:
  void IndexSections();
  bool ReadSection(Analysis& a, int32_t fileIdx);
  bool ReadProcedures(Analysis& a, int32_t fileIdx);
  void ReadProcFields(ProcRecord& proc);
  bool ReadDeclaration(Analysis& a, int32_t fileIdx, const std::string& name);
  bool ReadIdentifiers(Analysis& a, int32_t fileIdx);
  bool ReadControls(Analysis& a, int32_t fileIdx);
  bool ReadLocals(Analysis& a, int32_t fileIdx);

  ItemReader items_;
  // Upper-cased path -> position of the section's date-time item; the first section wins.
  std::unordered_map<std::string, std::size_t> sections_;
  std::size_t afterSections_ = std::string::npos;  // position after "#END FILES"
  bool refsRead_ = false;
  ReferencePart refs_;
};

void AnalysisFileReader::IndexSections() {
  items_.Line();  // the header, checked already
  std::string path;
  while (items_.NameOrMarker(kEndFiles, &path)) {
    sections_.emplace(ToUpperAscii(path), items_.Position());
    if (!items_.SkipToMarker(kEndFile)) return;
  }
  if (items_.ok()) afterSections_ = items_.Position();
  // A damaged header ends the index; the sections before it stay usable.
}

void AnalysisFileReader::MatchSection(Analysis& a, int32_t fileIdx) {
  FileRecord& file = a.Files[fileIdx];
  const auto found = sections_.find(ToUpperAscii(file.Path));
  if (found == sections_.end()) return;
  const std::size_t position = found->second;
  // A path listed twice uses its section once.
  sections_.erase(found);
  items_.ClearError();
  items_.Seek(position);
  const std::string_view saved = items_.Item();
  platform::FileStat stat;
  if (items_.ok() && !saved.empty() && a.files().Stat(file.Path, &stat) && !stat.isDirectory &&
      saved == DateTimeItem(stat.modified))
    file.Unchanged = true;
}

bool AnalysisFileReader::LoadFileSection(Analysis& a, int32_t fileIdx) {
  const Analysis::Marks marks = a.Mark();
  const FileRecord before = a.Files[fileIdx];
  if (ReadSection(a, fileIdx) && items_.ok()) {
    a.host().FileKindKnown(fileIdx, false);
    return true;
  }
  // A section counts only when read whole; what it added is taken back and the file is
  // analysed afresh.
  if (items_.ok()) items_.Fail(kBadFormat);
  Message message{items_.error(), MessageIcon::Exclamation};
  message.title = "Error loading analysis of file " + FileNameOnly(before.Path);
  a.host().ShowMessage(message);
  a.RollBack(marks);
  a.Files[fileIdx] = before;
  a.Files[fileIdx].Unchanged = false;
  items_.ClearError();
  return false;
}

bool AnalysisFileReader::ReadSection(Analysis& a, int32_t fileIdx) {
  FileRecord& file = a.Files[fileIdx];
  file.IsBasic = true;
  file.IsBinary = false;
  platform::FileStat stat;
  if (a.files().Stat(file.Path, &stat)) a.TotalBytes += stat.size;
  file.IsForm = items_.Flag();
  file.FormName = items_.String();
  file.CodeLines = items_.Int32();
  file.IsMinimizable = items_.Flag();
  file.IsMDIChild = items_.Flag();
  file.IsMDIForm = items_.Flag();
  file.HasOptionExplicit = items_.Flag();
  file.Version = items_.Single();
  if (!items_.ok()) return false;
  a.TotalLines += file.CodeLines;
  if (!ReadProcedures(a, fileIdx) || !ReadIdentifiers(a, fileIdx) || !ReadControls(a, fileIdx))
    return false;
  // A file of an older writer ends here; a newer one has the local names first.
  const std::string_view next = items_.Item();
  if (next == kStartLocals) {
    if (!ReadLocals(a, fileIdx)) return false;
    return items_.Item() == kEndFile;
  }
  return next == kEndFile;
}

bool AnalysisFileReader::ReadProcedures(Analysis& a, int32_t fileIdx) {
  std::string name;
  while (items_.NameOrMarker(kEndProcs, &name)) {
    const bool isDll = items_.Flag();
    a.GrowProcsIfNearFull();
    if (isDll) {
      if (!ReadDeclaration(a, fileIdx, name)) return false;
    } else {
      ProcRecord proc;
      proc.Name = FixedText(name, kNameLength);
      proc.FileIdx = fileIdx;
      ReadProcFields(proc);
      proc.Decisions = items_.Int32();
      if (!items_.ok()) return false;
      ProcRecord& stored = a.AddProc();
      stored = proc;
      FileRecord& file = a.Files[fileIdx];
      if (file.FirstProc == 0) {
        file.FirstProc = a.NumProcs;
        stored.IsDeclarations = true;
      }
      if (stored.IsPublic) a.AddPublicProc(stored);
    }
    a.host().Yield();
  }
  return items_.ok();
}

// The fields a procedure line and a declaration's first line share, after name and IsDLL.
void AnalysisFileReader::ReadProcFields(ProcRecord& proc) {
  proc.CommentPos = items_.Int32();
  proc.CommentLines = items_.Int32();
  proc.DeclLine = items_.Int32();
  proc.IsPublic = items_.Flag();
  proc.IsFunction = items_.Flag();
  proc.CodeLines = items_.Int32();
}

bool AnalysisFileReader::ReadDeclaration(Analysis& a, int32_t fileIdx, const std::string& name) {
  ProcRecord proc;
  proc.Name = FixedText(name, kNameLength);
  proc.IsDLL = true;
  ReadProcFields(proc);
  const std::string alias(items_.String());
  const std::string declText = QuotesIn(items_.String());
  const std::string libPath(items_.String());
  if (!items_.ok()) return false;
  // As in phase 1, a declaration whose library cannot get an entry is not recorded.
  proc.FileIdx = a.LibraryFile(libPath);
  if (proc.FileIdx == 0) return true;
  a.AddDeclare(alias, declText, proc);
  a.Declares[a.NumDeclares].FileIdx = fileIdx;
  return true;
}

bool AnalysisFileReader::ReadIdentifiers(Analysis& a, int32_t fileIdx) {
  std::string name;
  while (items_.NameOrMarker(kEndIdents, &name)) {
    const std::string extra = QuotesIn(items_.String());
    const std::string typeName(items_.String());
    const bool isGlobal = items_.Flag();
    const bool isConst = items_.Flag();
    if (!items_.ok()) return false;
    a.AddIdent(fileIdx, "", name, extra, typeName);
    a.Idents[a.NumIdents].IsGlobal = isGlobal;
    a.Idents[a.NumIdents].IsConst = isConst;
    a.host().Yield();
  }
  return items_.ok();
}

bool AnalysisFileReader::ReadControls(Analysis& a, int32_t fileIdx) {
  std::string name;
  while (items_.NameOrMarker(kEndCtrls, &name)) {
    ControlRecord ctl;
    ctl.FullName = FixedText(items_.String(), kFullNameLength);
    const std::string className(items_.String());
    ctl.Index = items_.Int32();
    ctl.IsArray = items_.Flag();
    ctl.Level = items_.Int32();
    ctl.FrxFile = items_.String();
    ctl.FrxOffset = items_.Int32();
    ctl.FrxProperty = items_.String();
    if (!items_.ok()) return false;
    a.AddControl(fileIdx, className, name);
    ctl.Name = name;
    ctl.ClassName = className;
    a.Controls[a.NumCtrls] = ctl;
    a.host().Yield();
  }
  return items_.ok();
}

// One line per procedure of the file, in table order: its name, the count and the names.
bool AnalysisFileReader::ReadLocals(Analysis& a, int32_t fileIdx) {
  for (const int32_t p : query::ProcsOfFile(a, fileIdx)) {
    const std::string name(items_.String());
    const int32_t count = items_.Int32();
    if (!items_.ok() || FixedText(name, kNameLength) != a.Procs[p].Name || count < 0) return false;
    for (int32_t k = 0; k < count && items_.ok(); ++k) a.AddLocal(items_.String(), p);
    if (!items_.ok()) return false;
  }
  return items_.Item() == kEndLocals;
}

bool AnalysisFileReader::ReadReferences(Analysis& a) {
  if (afterSections_ == std::string::npos) return false;
  items_.ClearError();
  items_.Seek(afterSections_);
  if (items_.AtEnd() || items_.Line() != kStartRefs) return false;
  ReferencePart part;
  if (!part.Read(items_)) {
    // A damaged reference part is not used at all: phase 2 reads every file instead.
    Message message{"Cannot load procedure references", MessageIcon::Exclamation};
    message.title = items_.ok() ? kBadFormat : items_.error();
    a.host().ShowMessage(message);
    return false;
  }
  part.Resolve(a);
  refs_ = std::move(part);
  refsRead_ = true;
  return true;
}

}  // namespace

std::unique_ptr<SavedAnalysis> OpenSavedAnalysis(Analysis& a, const std::string& path) {
  std::string text;
  std::string error;
  if (!a.files().ReadFile(path, &text, &error)) {
    a.host().ShowNotice("Cannot read analysis file '" + a.files().ShownPath(path) + "': " + error);
    return nullptr;
  }
  ItemReader header(text);
  std::string rest(header.Line());
  const std::string word(TrimRight(GetWord(rest)));
  const double version = NumericValue(TrimRight(GetWord(rest)));
  if (word != "Analysis") {
    a.host().ShowMessage({"The analysis file is corrupt. Reanalyzing the project from scratch.",
                          MessageIcon::Exclamation});
    return nullptr;
  }
  if (version < 2.1) {
    a.host().ShowMessage(
        {"Vexilo cannot load analyses saved with older versions of Vexilo. "
         "Reanalyzing the project from scratch.",
         MessageIcon::Exclamation});
    return nullptr;
  }
  return std::make_unique<AnalysisFileReader>(std::move(text));
}

}  // namespace vexilo::persist
