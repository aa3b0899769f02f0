// Parsing a file's section of an analysis file.
#include "persist/parsed_section.h"

#include <string>
#include <utility>

#include "engine/text_utils.h"
#include "engine/word_table.h"

namespace vexilo::persist {
namespace {

// Reads one file's section item by item into a ParsedSection: header fields, procedures,
// identifiers, controls and, where present, local names. ParseSection calls the readers in the
// order the items stand, since each goes on where the one before it stopped. ReadLocals checks its
// lines against the names in procs, so it has to run before MakeRecords moves those names into
// records. A failure comes back as false and leaves the section partly filled.
bool ReadProcedures(ItemReader& items, ParsedSection& section) {
  std::string_view name;
  while (items.NameOrMarker(kEndProcs, &name)) {
    ParsedSection::Procedure& proc = section.procs.emplace_back();
    proc.name = FixedText(name, kNameLength);
    proc.isDLL = items.Flag();
    // The fields a procedure line and a declaration's first line share.
    proc.commentPos = items.Int32();
    proc.commentLines = items.Int32();
    proc.declLine = items.Int32();
    proc.isPublic = items.Flag();
    proc.isFunction = items.Flag();
    proc.codeLines = items.Int32();
    if (proc.isDLL) {
      // Has to stay in step with isDLL: ReadLocals and MakeRecords subtract it from procs.size(),
      // and a count too high would wrap that unsigned difference.
      ++section.declarations;
      proc.alias = items.String();
      proc.declText = items.String();
      proc.libPath = items.String();
    } else {
      proc.decisions = items.Int32();
    }
    if (!items.ok()) return false;
  }
  return items.ok();
}

// A section with more identifiers is left to the tables' own check of repeated names.
constexpr uint32_t kMostIdentifiersChecked = 1 << 16;

// Checked here, read again by ForEachIdentifier.
bool ReadIdentifiers(ItemReader& items, ParsedSection& section) {
  const std::size_t from = items.Position();
  ParsedIdentifier ident;  // each line read and let go
  WordTable<char> names;
  uint32_t count = 0;
  section.identifiersChecked = true;
  while (ReadIdentifierLine(items, &ident)) {
    // Reached at the 65,537th line. The repeats found so far are dropped too, so the list is
    // either complete or empty, never partial; exactly 65,536 identifiers still count as checked.
    if (section.identifiersChecked && count == kMostIdentifiersChecked) {
      section.identifiersChecked = false;
      section.repeatedIdentifiers = {};
      names.Clear();
    }
    // Positions count from 0, so the names A, B, A give {2}. Names are compared after the cut, so
    // two that differ only beyond kNameLength repeat each other.
    if (section.identifiersChecked &&
        !names.InsertFolded(FixedText(ident.name, kNameLength)).second)
      section.repeatedIdentifiers.push_back(count);
    ++count;
  }
  if (!items.ok()) return false;
  // The slice includes the end marker, which is what stops ReadIdentifierLine when
  // ForEachIdentifier reads it again. It is a view, so the reader's text has to outlive it.
  section.identifierItems = items.Text().substr(from, items.Position() - from);
  return true;
}

bool ReadControls(ItemReader& items, ParsedSection& section) {
  std::string_view name;
  while (items.NameOrMarker(kEndCtrls, &name)) {
    ControlRecord& ctl = section.controls.emplace_back();
    ctl.Name = std::string(name);
    ctl.FullName = FixedText(items.String(), kFullNameLength);
    ctl.ClassName = std::string(items.String());
    ctl.Index = items.Int32();
    ctl.IsArray = items.Flag();
    ctl.Level = items.Int32();
    ctl.FrxFile = items.String();
    ctl.FrxOffset = items.Int32();
    ctl.FrxProperty = items.String();
    if (!items.ok()) return false;
  }
  return items.ok();
}

// One line per procedure that is no declaration, in table order: its name, the count and
// the names.
bool ReadLocals(ItemReader& items, ParsedSection& section) {
  section.localCounts.reserve(section.procs.size() -
                              static_cast<std::size_t>(section.declarations));
  for (const ParsedSection::Procedure& proc : section.procs) {
    if (proc.isDLL) continue;
    const std::string_view name = items.String();
    const int32_t count = items.Int32();
    // The name is cut before comparing because ReadProcedures stored it cut; otherwise a long name
    // would never match its own procedure.
    if (!items.ok() || FixedText(name, kNameLength) != proc.name || count < 0) return false;
    section.localCounts.push_back(count);
    // Testing ok() on each turn keeps a damaged count, say two billion, from adding records long
    // after the items have run out.
    for (int32_t k = 0; k < count && items.ok(); ++k)
      section.locals.push_back(
          LocalNameRecord{section.localTexts.Add(FixedTextView(items.String(), kNameLength))});
    if (!items.ok()) return false;
  }
  return items.Item() == kEndLocals;
}

// The procedures that are no declarations as the records the tables will hold.
void MakeRecords(ParsedSection& section) {
  section.records.reserve(section.procs.size() - static_cast<std::size_t>(section.declarations));
  for (ParsedSection::Procedure& proc : section.procs) {
    if (proc.isDLL) continue;
    // Record moves the name out of proc, so the next line has to take it from record. The index is
    // 0 because no file index is known while parsing.
    ProcRecord& record = section.records.emplace_back(proc.Record(0));
    if (record.IsPublic) section.publicNames.emplace_back(TrimTrailingSpaces(record.Name));
  }
}

}  // namespace

// Both the checking pass and ForEachIdentifier read through here, so a change to the fields
// changes both alike.
bool ReadIdentifierLine(ItemReader& items, ParsedIdentifier* ident) {
  if (!items.NameOrMarker(kEndIdents, &ident->name)) return false;
  ident->extra = items.String();
  ident->typeName = items.String();
  ident->isGlobal = items.Flag();
  ident->isConst = items.Flag();
  return items.ok();
}

// Moves the name away, so a second call would not have it. The alias, declText and libPath of a
// declaration are not carried over; whoever needs them takes them from the procedure.
ProcRecord ParsedSection::Procedure::Record(int32_t fileIdx) {
  ProcRecord proc;
  proc.Name = std::move(name);
  proc.CommentPos = commentPos;
  proc.CommentLines = commentLines;
  proc.DeclLine = declLine;
  proc.IsPublic = isPublic;
  proc.IsFunction = isFunction;
  proc.CodeLines = codeLines;
  proc.IsDLL = isDLL;
  proc.Decisions = decisions;
  proc.FileIdx = fileIdx;
  return proc;
}

bool ParseSection(ItemReader& items, ParsedSection& section) {
  section.isForm = items.Flag();
  section.formName = items.String();
  section.codeLines = items.Int32();
  section.isMinimizable = items.Flag();
  section.isMDIChild = items.Flag();
  section.isMDIForm = items.Flag();
  section.hasOptionExplicit = items.Flag();
  section.version = items.Single();
  if (!items.ok()) return false;
  if (!ReadProcedures(items, section) || !ReadIdentifiers(items, section) ||
      !ReadControls(items, section))
    return false;
  // A file of an older writer ends here; a newer one has the local names first.
  const std::string_view next = items.Item();
  if (next == kStartLocals) {
    if (!ReadLocals(items, section) || items.Item() != kEndFile) return false;
  } else if (next != kEndFile) {
    return false;
  }
  // Left until nothing can fail any more, so a section that did not parse whole has no records.
  MakeRecords(section);
  return true;
}

}  // namespace vexilo::persist
