// Parsing a file's section of an analysis file.
#include "persist/parsed_section.h"

#include <string>

#include "engine/text_utils.h"

namespace vexilo::persist {
namespace {

// The fields a procedure line and a declaration's first line share, after name and IsDLL.
void ReadProcFields(ItemReader& items, ProcRecord& proc) {
  proc.CommentPos = items.Int32();
  proc.CommentLines = items.Int32();
  proc.DeclLine = items.Int32();
  proc.IsPublic = items.Flag();
  proc.IsFunction = items.Flag();
  proc.CodeLines = items.Int32();
}

bool ReadProcedures(ItemReader& items, ParsedSection& section) {
  std::string_view name;
  while (items.NameOrMarker(kEndProcs, &name)) {
    ParsedSection::Procedure& parsed = section.procs.emplace_back();
    ProcRecord& proc = parsed.proc;
    proc.Name = FixedText(name, kNameLength);
    proc.IsDLL = items.Flag();
    ReadProcFields(items, proc);
    if (proc.IsDLL) {
      parsed.alias = items.String();
      parsed.declText = items.String();
      parsed.libPath = items.String();
    } else {
      proc.Decisions = items.Int32();
    }
    if (!items.ok()) return false;
  }
  return items.ok();
}

bool ReadIdentifiers(ItemReader& items, ParsedSection& section) {
  std::string_view name;
  while (items.NameOrMarker(kEndIdents, &name)) {
    ParsedSection::Identifier& ident = section.idents.emplace_back();
    ident.name = name;
    ident.extra = items.String();
    ident.typeName = items.String();
    ident.isGlobal = items.Flag();
    ident.isConst = items.Flag();
    if (!items.ok()) return false;
  }
  return items.ok();
}

bool ReadControls(ItemReader& items, ParsedSection& section) {
  std::string_view name;
  while (items.NameOrMarker(kEndCtrls, &name)) {
    ParsedSection::Control& control = section.controls.emplace_back();
    ControlRecord& ctl = control.record;
    control.name = name;
    ctl.FullName = FixedText(items.String(), kFullNameLength);
    control.className = items.String();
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
  for (const ParsedSection::Procedure& parsed : section.procs) {
    if (parsed.proc.IsDLL) continue;
    const std::string_view name = items.String();
    const int32_t count = items.Int32();
    if (!items.ok() || FixedText(name, kNameLength) != parsed.proc.Name || count < 0) return false;
    section.localCounts.push_back(count);
    for (int32_t k = 0; k < count && items.ok(); ++k)
      section.locals.push_back(FixedText(items.String(), kNameLength));
    if (!items.ok()) return false;
  }
  return items.Item() == kEndLocals;
}

}  // namespace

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
    if (!ReadLocals(items, section)) return false;
    return items.Item() == kEndFile;
  }
  return next == kEndFile;
}

}  // namespace vexilo::persist
