// Writing the analysis file.
#include "persist/analysis_file_writer.h"

#include <vector>

#include "engine/analysis.h"
#include "engine/path_utils.h"
#include "engine/query/file_procs.h"
#include "persist/anl_items.h"
#include "persist/part_checksum.h"
#include "persist/section_stamp.h"

namespace vexilo::persist {
namespace {

// Builds the analysis text from the tables in one ItemWriter and puts it in place of the saved
// file. FormatAnalysisFile writes the header, a section for each Basic file that is not binary
// and, once phase 2 is reached, the reference part that links procedures, files and identifiers. A
// checksum is taken when the text it covers is complete, then inserted at an offset noted earlier.
// Items must keep the order and markers the reader expects, so a change here needs the same change
// there.
bool HasSection(const FileRecord& file) {
  return file.IsBasic && !file.IsBinary;
}

// Procedures, their local names and their calls are all written through this walk, so the three
// lists of a file agree in order.
template <typename Visit>
void ForEachProc(const Analysis& a, int32_t fileIdx, Visit visit) {
  for (const int32_t p : query::ProcsOfFile(a, fileIdx)) visit(a.Procs[p]);
}

// Leaves the line open: a plain procedure adds its Decisions to it, while a Declare ends it and
// continues on a second line.
void WriteProcFields(ItemWriter& w, const ProcRecord& p) {
  w.String(p.Name).Flag(p.IsDLL).Int(p.CommentPos).Int(p.CommentLines).Int(p.DeclLine);
  w.Flag(p.IsPublic).Flag(p.IsFunction).Int(p.CodeLines);
}

// The phase-1 context before each file: the public Declares and the globals of the files
// before it, as a reader sums them up while it goes through the files.
std::vector<uint32_t> ContextsBeforeFiles(const Analysis& a) {
  // File indexes start at 1, so entry 0 stays unused.
  std::vector<PhaseOneContext> ofFile(a.NumFiles + 1);
  for (int32_t d = 1; d <= a.NumDeclares; ++d) {
    const DeclareRecord& decl = a.Declares[d];
    // The range check keeps a record without a valid file from indexing outside ofFile.
    if (decl.Proc.IsPublic && decl.FileIdx > 0 && decl.FileIdx <= a.NumFiles)
      ofFile[decl.FileIdx].AddPublicDeclare(decl.Proc.Name);
  }
  for (int32_t i = 1; i <= a.NumIdents; ++i) {
    const IdentRecord& ident = a.Idents[i];
    if (ident.IsGlobal && ident.FileIdx > 0 && ident.FileIdx <= a.NumFiles)
      ofFile[ident.FileIdx].AddGlobal(ident.Name());
  }
  std::vector<uint32_t> before(a.NumFiles + 1, 0);
  // A running total: if files 1 to 3 sum to 5, 7 and 2, the contexts before them are 0, 5 and 12.
  // It must equal the one sum the reader builds up over the same names, or no later file would
  // match.
  for (int32_t i = 1; i < a.NumFiles; ++i) before[i + 1] = before[i] + ofFile[i].sum();
  return before;
}

void WriteSectionBody(ItemWriter& w, const Analysis& a, int32_t fileIdx);

// The section with its stamp; the checksum covers the whole section without itself.
// Written straight into the file's text, which may be far bigger than the source: no copy of
// a section is made.
void WriteFileSection(ItemWriter& w, const Analysis& a, int32_t fileIdx, uint32_t context) {
  const FileRecord& file = a.Files[fileIdx];
  const std::size_t start = w.text().size();
  // Empty when the file's status is unknown; the section then gets neither context nor checksum,
  // and a reader never takes it as unchanged.
  const std::string stamp = FileStampText(a, file.Path);
  w.String(file.Path);
  if (!stamp.empty()) w.Glued(stamp + " " + ChecksumText(context));
  // The checksum's place, right behind the context and before the body, noted now because the body
  // moves the end of the text.
  const std::size_t checkAt = w.text().size();
  WriteSectionBody(w, a, fileIdx);
  if (stamp.empty()) return;
  // The view points into the writer's text, so the sum must be finished before InsertAt shifts
  // that text.
  const std::string_view section = std::string_view(w.text()).substr(start);
  w.InsertAt(checkAt, " " + ChecksumText(Checksum(kChecksumStart, section)));
}

void WriteSectionBody(ItemWriter& w, const Analysis& a, int32_t fileIdx) {
  const FileRecord& file = a.Files[fileIdx];
  platform::FileStat stat;
  // Without a status an empty item is still written, since the reader steps over one item here
  // before the form flag.
  const std::string modified = a.files().Stat(file.Path, &stat) ? DateTimeItem(stat.modified) : "";
  w.Raw(modified).Flag(file.IsForm).String(file.FormName).Int(file.CodeLines);
  w.Flag(file.IsMinimizable).Flag(file.IsMDIChild).Flag(file.IsMDIForm);
  w.Flag(file.HasOptionExplicit).Single(file.Version).EndLine();

  ForEachProc(a, fileIdx, [&](const ProcRecord& p) {
    WriteProcFields(w, p);
    w.Int(p.Decisions).EndLine();
  });
  // Declares have a table of their own, searched whole for those this file declares.
  for (int32_t d = 1; d <= a.NumDeclares; ++d) {
    const DeclareRecord& decl = a.Declares[d];
    if (decl.FileIdx != fileIdx) continue;
    WriteProcFields(w, decl.Proc);
    w.EndLine();
    // The inner record's FileIdx is the library's entry, while decl.FileIdx is the declaring file.
    // An index out of range gives an empty path.
    const int32_t lib = decl.Proc.FileIdx;
    const std::string libPath = lib > 0 && lib <= a.NumFiles ? a.Files[lib].Path : std::string();
    w.String(decl.AliasName).String(decl.DeclText).String(libPath).EndLine();
  }
  w.Marker(kEndProcs);

  // A file's identifiers lie side by side: FirstIdent 11 with IdentCount 3 writes 11, 12 and 13.
  for (int32_t i = file.FirstIdent; file.IdentCount > 0 && i < file.FirstIdent + file.IdentCount;
       ++i) {
    const IdentRecord& ident = a.Idents[i];
    w.String(ident.Name()).String(ident.Extra()).String(ident.TypeName());
    w.Flag(ident.IsGlobal).Flag(ident.IsConst).EndLine();
  }
  w.Marker(kEndIdents);

  // FirstCtrl 0 means no controls; LastCtrl is inclusive. The end marker follows either way.
  if (file.FirstCtrl != 0) {
    for (int32_t c = file.FirstCtrl; c <= file.LastCtrl; ++c) {
      const ControlRecord& ctl = a.Controls[c];
      w.String(ctl.Name).String(ctl.FullName).String(ctl.ClassName).Int(ctl.Index);
      w.Flag(ctl.IsArray).Int(ctl.Level).String(ctl.FrxFile).Int(ctl.FrxOffset);
      w.String(ctl.FrxProperty).EndLine();
    }
  }
  w.Marker(kEndCtrls);

  // The local names, which phase 2 of a later run needs whenever it reads the file again.
  w.Marker(kStartLocals);
  ForEachProc(a, fileIdx, [&](const ProcRecord& p) {
    // Locals 5 to 7 give 3. The test for 0 matters: with both ends 0 the subtraction alone would
    // give 1.
    const int count = p.FirstLocal == 0 ? 0 : p.LastLocal - p.FirstLocal + 1;
    w.String(p.Name).Int(count);
    for (int k = 0; k < count; ++k) w.String(a.LocalNames[p.FirstLocal + k].Name);
    w.EndLine();
  });
  w.Marker(kEndLocals);
  w.Marker(kEndFile);
}

// Every file the file uses: its Needs in order, then the files whose NeededBy lists it
// beyond the Needs limit. Uses that come from naming a form are kept this way too.
void WriteFileUses(ItemWriter& w, const Analysis& a, int32_t fileIdx) {
  const FileRecord& file = a.Files[fileIdx];
  // The uses take the form of one more procedure entry, closed by the same marker as a list of
  // calls.
  w.String(kFileUses).EndLine();
  for (int i = 1; i <= file.Needs.count; ++i) w.String(a.Files[file.Needs.items[i]].Path).EndLine();
  for (int32_t f = 1; f <= a.NumFiles; ++f)
    if (a.Files[f].NeededBy.Contains(fileIdx) && !file.Needs.Contains(f))
      w.String(a.Files[f].Path).EndLine();
  w.Marker(kEndToProcs);
}

void WriteReferenceSection(ItemWriter& w, const Analysis& a, int32_t fileIdx) {
  const FileRecord& file = a.Files[fileIdx];
  w.String(file.Path).EndLine();
  ForEachProc(a, fileIdx, [&](const ProcRecord& p) {
    w.String(p.Name).EndLine();
    for (int i = 1; i <= p.Calls.Count(); ++i) {
      const ProcRecord& callee = a.Procs[p.Calls.Item(i)];
      // Callees are saved by name and path, as table indexes may differ in the next run.
      w.String(callee.Name).String(a.Files[callee.FileIdx].Path).EndLine();
    }
    w.Marker(kEndToProcs);
  });
  WriteFileUses(w, a, fileIdx);
  w.Marker(kEndProcRefs);
  for (int32_t i = 1; i <= a.NumIdents; ++i) {
    const IdentRecord& ident = a.Idents[i];
    // Identifiers that no file references are left out.
    if (ident.FileIdx != fileIdx || ident.RefFiles.Count() == 0) continue;
    w.String(ident.Name()).EndLine();
    for (int k = 1; k <= ident.RefFiles.Count(); ++k)
      w.String(a.Files[ident.RefFiles.Item(k)].Path).EndLine();
    w.Marker(kEndIdent);
  }
  w.Marker(kEndFile);
}

// The listed files with their stamps, which decide whether the references may be reused,
// and the part's checksum: a pseudo-section that an older reader finds no file for.
void WriteListedFiles(ItemWriter& w, const Analysis& a) {
  w.String(kListedSection).EndLine();
  w.Marker(kEndProcRefs);
  w.String(kListedIdent).EndLine();
  for (int32_t i = 1; i <= a.NumFiles; ++i) {
    const FileRecord& file = a.Files[i];
    // Libraries are skipped and the order kept because the reader compares this list with the
    // project's files one by one.
    if (!file.IsLibrary) w.String(file.Path).Glued(FileStampText(a, file.Path)).EndLine();
  }
  w.Marker(kEndIdent);
  w.Marker(kEndFile);
}

void WriteReferencePart(ItemWriter& w, const Analysis& a) {
  const std::size_t start = w.text().size();
  for (int32_t i = 1; i <= a.NumFiles; ++i)
    if (HasSection(a.Files[i])) WriteReferenceSection(w, a, i);
  // The 2 stands for the quotes around the name, the first thing WriteListedFiles writes: from
  // offset 1000, a name of 10 characters puts the checksum at 1012.
  const std::size_t checkAt = w.text().size() + 2 + std::string_view(kListedSection).size();
  WriteListedFiles(w, a);
  w.Marker(kEndRefs);
  const std::string_view part = std::string_view(w.text()).substr(start);
  // The chunk size is stored beside the sum, so a reader sums in the same chunks.
  w.InsertAt(checkAt, PartCheckText({PartChecksum(part, {}, kPartChunk), kPartChunk}));
}

}  // namespace

std::string AnalysisFilePath(const Analysis& analysis) {
  return WithExtensionAsWritten(analysis.ProjectPath, "anl");
}

std::string FormatAnalysisFile(const Analysis& a) {
  ItemWriter w;
  w.Marker(kHeader);
  const std::vector<uint32_t> contexts = ContextsBeforeFiles(a);
  for (int32_t i = 1; i <= a.NumFiles; ++i)
    if (HasSection(a.Files[i])) WriteFileSection(w, a, i, contexts[i]);
  w.Marker(kEndFiles);
  // Saved earlier, the file ends after the sections; these can still be reused, but phase 2 has to
  // run afresh.
  if (a.AnalysisPhase >= 2) {
    w.Marker(kStartRefs);
    WriteReferencePart(w, a);
  }
  return w.Take();
}

// False both when the user cancels and when writing fails; only a failure shows a second message.
bool SaveAnalysis(Analysis& a) {
  const std::string path = AnalysisFilePath(a);
  const bool exists = FileExists(a.files(), path);
  Message confirm{
      (exists ? "Saving will replace old save file " : "Analysis will be saved in file ") +
          a.files().ShownPath(path),
      MessageIcon::Information};
  confirm.buttons = MessageButtons::OkCancel;
  if (a.host().ShowMessage(confirm) != MessageAnswer::Ok) return false;
  a.host().SetBusy(true);
  std::string error;
  const bool written = a.files().WriteFileReplacing(path, FormatAnalysisFile(a), &error);
  // Busy ends before the failure message, which waits for the user.
  a.host().SetBusy(false);
  if (!written) {
    Message failure{a.files().ShownPath(path) + ": " + error, MessageIcon::Exclamation};
    failure.title = "Couldn't save analysis";
    a.host().ShowMessage(failure);
  }
  return written;
}

}  // namespace vexilo::persist
