// The file details rows and texts.
#include "engine/query/file_details.h"

#include <algorithm>
#include <charconv>

#include "engine/analysis.h"
#include "engine/companion/identifier_scanner.h"
#include "engine/path_utils.h"
#include "engine/query/event_procs.h"
#include "engine/query/tables.h"
#include "engine/text_utils.h"

namespace vexilo::query {
namespace {

// A damaged analysis file may hold any level; no form nests that deep.
constexpr int32_t kDeepestLevel = 1000;

// The number as Basic's Str$ writes it: a blank where a plus sign would stand.
std::string SignedText(int64_t n) {
  return (n < 0 ? "" : " ") + std::to_string(n);
}

// Only a module's procedures get the word Private; those of a form or a library are shown without
// a scope even when they are not public.
std::string ProcKindText(const FileRecord& file, const ProcRecord& proc) {
  if (proc.IsDeclarations) return "";
  std::string kind = proc.IsFunction ? "Function" : "Sub";
  if (!file.IsForm && !file.IsLibrary && !proc.IsPublic) kind = "Private " + kind;
  return kind;
}

// The phase is tested first, so before phase 2 even a DLL procedure says "Wait". Afterwards the
// figure is the decisions plus one: 4 decisions give " 5", none give " 1". Widening before the
// addition keeps the largest count from overflowing.
std::string ComplexityText(const Analysis& a, const ProcRecord& proc) {
  if (a.AnalysisPhase < 2) return "Wait";
  if (proc.IsDeclarations) return "0";
  if (proc.IsDLL) return "N/A";
  return SignedText(static_cast<int64_t>(proc.Decisions) + 1);
}

std::string DeadText(const Analysis& a, const ProcRecord& proc) {
  if (a.AnalysisPhase < 2) return "Wait";
  // The condition covers both flags: a declarations record stays blank even when it is not marked
  // alive.
  return proc.IsAlive || proc.IsDeclarations ? "" : "Dead";
}

std::string_view ControlName(const ControlRecord& control) {
  return TrimTrailingSpaces(control.Name);
}

// Whether the procedure is named after the control: controlName_ at its start.
bool NamedAfter(const ProcRecord& proc, std::string_view controlName) {
  const std::string prefix = std::string(controlName) + "_";
  return StartsWithIgnoreCase(prefix, proc.Name);
}

// The member count of the control array whose first member in the form is c; 0 when an
// earlier member of the form has the same name (that one carries the row).
int ArrayMembersFrom(const Analysis& a, const FileRecord& file, int32_t c) {
  const std::string_view name = ControlName(a.Controls[c]);
  // Starts past the form's own entry, as ControlRows does, so a form that shares the array's name
  // does not suppress its row.
  for (int32_t e = file.FirstCtrl + 1; e < c; ++e)
    if (ControlName(a.Controls[e]) == name) return 0;
  int members = 0;
  // With members at entries 5, 6 and 8, entry 5 counts 3 here, while 6 and 8 have already returned
  // 0 above. The members need not be neighbours.
  for (int32_t e = c; e <= file.LastCtrl && IsControlIndex(a, e); ++e)
    if (ControlName(a.Controls[e]) == name) ++members;
  return members;
}

template <int Capacity>
std::vector<DetailRow> FileRows(const Analysis& a, const RelationList<Capacity>& files) {
  std::vector<DetailRow> rows;
  // Relation lists count from 1. The stored count may exceed the capacity, so the smaller of the
  // two bounds the loop and keeps it inside the items.
  for (int i = 1; i <= std::min(files.count, Capacity); ++i)
    rows.push_back({FileNameOf(a, files.items[i]), files.items[i]});
  return rows;
}

// The single line is a notice, not a file: its index is 0 and the list is disabled, so that
// nothing can be chosen from it.
FileListRows NotAnalyzedYet() {
  return {false, {{"Not analyzed yet", 0}}};
}

}  // namespace

FileKindLine KindLineOf(const Analysis& a, int32_t fileIdx) {
  FileKindLine line;
  const FileRecord* file = FileAt(a, fileIdx);
  if (file == nullptr) return line;
  if (file->IsForm) {
    line.isForm = true;
    line.caption = "Form: " + file->FormName;
    // The parent flag is tested before the child flag, so a form with both set is shown as an MDI
    // parent.
    if (file->IsMDIForm) {
      line.label = "MDI Form:";
      line.icon = FileIconKind::MDIParent;
    } else if (file->IsMDIChild) {
      line.label = "MDI Child:";
      line.icon = FileIconKind::MDIChild;
    } else {
      line.label = "Form:";
      line.icon = FileIconKind::Form;
    }
  } else {
    line.label = file->IsLibrary ? "Library:" : "Module:";
    line.caption = (file->IsLibrary ? "Library: " : "Module: ") + FileNameOnly(file->Path);
  }
  return line;
}

std::string VersionText(float version) {
  if (version == 0) return "N/A";
  // to_chars ignores the locale, so the separator is a point wherever the program runs.
  char text[64];
  // Fixed notation with two decimals needs at most 39 digits before the point for a finite float,
  // so the buffer is large enough.
  const auto [end, error] = std::to_chars(text, text + sizeof text, static_cast<double>(version),
                                          std::chars_format::fixed, 2);
  if (error != std::errc()) return "N/A";
  std::string result(text, end);
  // Drops one zero at most, not all of them: "3.10" becomes "3.1" and "2.00" becomes "2.0", while
  // "1.25" stays whole.
  if (result.size() >= 2 && result.back() == '0' && result[result.size() - 2] != '.')
    result.pop_back();
  return result;
}

std::string SizeText(int64_t bytes) {
  // Adding half a kilobyte before the integer division rounds to the nearest: 511 bytes give 0 kB
  // and 512 give 1 kB. A negative length counts as 0.
  return std::to_string((std::max<int64_t>(bytes, 0) + 512) / 1024) + " kB";
}

std::string CodeLinesText(const Analysis& a, int32_t fileIdx) {
  const FileRecord* file = FileAt(a, fileIdx);
  if (file == nullptr) return "";
  if (file->IsLibrary) return "(not a Basic file)";
  return std::to_string(file->CodeLines);
}

std::string ProcLinesText(int32_t lines) {
  std::string text = SignedText(lines);
  // A single digit such as " 5" lacks two characters and gets four blanks; " 123" has its four
  // characters and stays as it is.
  if (text.size() < 4) text.insert(0, 2 * (4 - text.size()), ' ');
  return text;
}

ProcRange DetailProcsOfFile(const Analysis& a, int32_t fileIdx) {
  const FileRecord* file = FileAt(a, fileIdx);
  if (file == nullptr) return ProcRange(0, 0);
  int32_t first = file->FirstProc;
  // Only a file without a FirstProc costs a search of the table, which stops at the first
  // procedure that names the file.
  if (first == 0)
    for (int32_t p = 1; IsProcIndex(a, p) && first == 0; ++p)
      if (a.Procs[p].FileIdx == fileIdx) first = p;
  if (!IsProcIndex(a, first)) return ProcRange(0, 0);
  // The range excludes its end, and it relies on a file's procedures standing together: one placed
  // after another file's procedure is not reached. If FirstProc points at another file's
  // procedure, the range is empty.
  int32_t end = first;
  while (IsProcIndex(a, end) && a.Procs[end].FileIdx == fileIdx) ++end;
  return ProcRange(first, end);
}

std::vector<DetailRow> ProcedureRows(const Analysis& a, int32_t fileIdx) {
  std::vector<DetailRow> rows;
  const ProcRange procs = DetailProcsOfFile(a, fileIdx);
  // A range with procedures also proves that fileIdx names a file, so the Files entry can be taken
  // below without another test.
  if (procs.empty()) return rows;
  const FileRecord& file = a.Files[fileIdx];
  for (const int32_t p : procs) {
    const ProcRecord& proc = a.Procs[p];
    const std::string lines = file.IsLibrary ? "N/A" : ProcLinesText(proc.CodeLines);
    rows.push_back({std::string(TrimTrailingSpaces(proc.Name)) + "\t" + ProcKindText(file, proc) +
                        "\t" + lines + "\t" + ComplexityText(a, proc) + "\t" + DeadText(a, proc),
                    p});
  }
  return rows;
}

std::vector<DetailRow> IdentifierRows(const Analysis& a, int32_t fileIdx) {
  std::vector<DetailRow> rows;
  // The scan only compares numbers, so an index that names no file has to be turned away first.
  if (!IsFileIndex(a, fileIdx)) return rows;
  for (int32_t i = 1; IsIdentIndex(a, i); ++i) {
    const IdentRecord& ident = a.Idents[i];
    if (ident.FileIdx != fileIdx) continue;
    const std::string scope = ident.IsGlobal ? "Global " : "";
    if (ident.IsConst)
      rows.push_back({ident.Name().str() + "\t" + scope + "Const \t" + ident.Extra().str() +
                          ident.TypeName().str(),
                      i});
    else
      rows.push_back(
          {ident.Name().str() + ident.Extra().str() + "\t" + scope + "\t" + ident.TypeName().str(),
           i});
  }
  return rows;
}

std::vector<DetailRow> ControlRows(const Analysis& a, int32_t fileIdx) {
  std::vector<DetailRow> rows;
  const FileRecord* file = FileAt(a, fileIdx);
  if (file == nullptr || !IsControlIndex(a, file->FirstCtrl)) return rows;
  // The entry at FirstCtrl is the form itself and gets no row. The second test stops the loop at
  // the table's end if LastCtrl lies beyond it.
  for (int32_t c = file->FirstCtrl + 1; c <= file->LastCtrl && IsControlIndex(a, c); ++c) {
    const ControlRecord& control = a.Controls[c];
    std::string suffix;
    if (control.IsArray) {
      const int members = ArrayMembersFrom(a, *file, c);
      // Zero marks a later member of an array whose first member already made the row.
      if (members == 0) continue;
      suffix = "(" + std::to_string(members) + ")";
    }
    // The limit is applied before the level is turned into blanks, so a damaged level costs 2000
    // blanks at most.
    const int32_t level = std::min(control.Level, kDeepestLevel);
    std::string text(level > 1 ? static_cast<std::size_t>(level) * 2 : 0, ' ');
    text += std::string(ControlName(control)) + suffix + "\t" +
            std::string(TrimTrailingSpaces(control.ClassName)) + "\t" +
            std::to_string(EventCountOf(a, fileIdx, ControlName(control)));
    rows.push_back({std::move(text), c});
  }
  return rows;
}

// Counts by the start of the name alone, so Text1_Old_Save counts for Text1 even if no control is
// named Text1_Old. FirstEventProcOf asks IsEventProc as well and can therefore return 0 where this
// count is not 0.
int EventCountOf(const Analysis& a, int32_t fileIdx, std::string_view controlName) {
  int count = 0;
  for (const int32_t p : ProcsOfFile(a, fileIdx))
    if (NamedAfter(a.Procs[p], controlName)) ++count;
  return count;
}

int32_t FirstEventProcOf(const Analysis& a, int32_t fileIdx, int32_t ctrlIdx) {
  if (!IsFileIndex(a, fileIdx) || !IsControlIndex(a, ctrlIdx)) return 0;
  const std::string_view name = ControlName(a.Controls[ctrlIdx]);
  // IsEventProc may search all the form's controls, so it comes last, after the cheaper file and
  // name tests.
  for (int32_t p = 1; IsProcIndex(a, p); ++p)
    if (a.Procs[p].FileIdx == fileIdx && NamedAfter(a.Procs[p], name) && IsEventProc(a, p))
      return p;
  return 0;
}

FileListRows NeedsRows(const Analysis& a, int32_t fileIdx) {
  const FileRecord* file = FileAt(a, fileIdx);
  if (file == nullptr) return {};
  // Asked before the kind of file, so a library also says "Not analyzed yet" until phase 2.
  if (a.AnalysisPhase < 2) return NotAnalyzedYet();
  if (!file->IsBasic) return {false, {{"Can't analyze DLL", 0}}};
  return {true, FileRows(a, file->Needs)};
}

// Unlike NeedsRows this does not ask whether the file is Basic: a library needs nothing that can
// be listed, but other files can need it.
FileListRows NeededByRows(const Analysis& a, int32_t fileIdx) {
  const FileRecord* file = FileAt(a, fileIdx);
  if (file == nullptr) return {};
  if (a.AnalysisPhase < 2) return NotAnalyzedYet();
  return {true, FileRows(a, file->NeededBy)};
}

}  // namespace vexilo::query
