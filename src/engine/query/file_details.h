// What the file details window shows of one file: its kind line, the figures of its header
// and the rows of its lists (procedures, identifiers, controls, the files it needs and is
// needed by). Rows are TAB-separated columns in source text; each carries the table index
// that choosing it acts on.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/query/file_procs.h"

namespace vexilo {
class Analysis;
}

namespace vexilo::query {

// The picture that stands for a kind of file.
enum class FileIconKind { Module, Form, MDIChild, MDIParent };

struct FileKindLine {
  std::string label;    // "Form:", "MDI Form:", "MDI Child:", "Library:" or "Module:"
  std::string caption;  // "Form: " + form name, "Library: " / "Module: " + file name
  bool isForm = false;  // the form name line is shown
  FileIconKind icon = FileIconKind::Module;
};
// Empty texts for an index that names no file.
FileKindLine KindLineOf(const Analysis& analysis, int32_t fileIdx);

// "N/A" for 0, else one or two decimals with a point in every locale (2 -> "2.0").
std::string VersionText(float version);
// A length on disk in whole kilobytes, rounded: 1536 -> "2 kB", 100 -> "0 kB".
std::string SizeText(int64_t bytes);
// "(not a Basic file)" for a library, else the file's code lines.
std::string CodeLinesText(const Analysis& analysis, int32_t fileIdx);
// A line count as the procedure list shows it: a blank in place of a plus sign, then, for a
// text shorter than four characters, two blanks for each one missing, so that the numbers
// line up on the right in a proportional font (17 -> five blanks wide: "   17").
std::string ProcLinesText(int32_t lines);

struct DetailRow {
  std::string text;  // columns separated by TAB
  int32_t data = 0;  // the Procs, Idents, Controls or Files index
};

// The procedures the window lists: from the file's FirstProc, or for a file without one
// (a library) from its first procedure in table order, while FileIdx names the file.
ProcRange DetailProcsOfFile(const Analysis& analysis, int32_t fileIdx);

// Name, kind, lines, complexity, dead; before phase 2 the last two are "Wait".
std::vector<DetailRow> ProcedureRows(const Analysis& analysis, int32_t fileIdx);
// The file's variables and constants in table order: a constant as name, scope + "Const ",
// value + type; a variable as name + dimensions, scope, type.
std::vector<DetailRow> IdentifierRows(const Analysis& analysis, int32_t fileIdx);
// The controls of a form under its own entry: indented two blanks per level past the
// first, a control array once at its first member with its member count, and the number of
// the file's procedures named after the control.
std::vector<DetailRow> ControlRows(const Analysis& analysis, int32_t fileIdx);

// How many procedures of the file are named controlName + "_" + something (letter case
// ignored), so that Command1_Click does not count for Command.
int EventCountOf(const Analysis& analysis, int32_t fileIdx, std::string_view controlName);
// The first event procedure of control ctrlIdx of the file, in table order; 0 for none.
int32_t FirstEventProcOf(const Analysis& analysis, int32_t fileIdx, int32_t ctrlIdx);

// The file lists: their lines, and whether the list can be chosen from at all.
struct FileListRows {
  bool enabled = false;
  std::vector<DetailRow> rows;
};
// Before phase 2 both say "Not analyzed yet"; a file that is not Basic needs
// "Can't analyze DLL".
FileListRows NeedsRows(const Analysis& analysis, int32_t fileIdx);
FileListRows NeededByRows(const Analysis& analysis, int32_t fileIdx);

}  // namespace vexilo::query
