// The rule texts.
#include "exports/problem_rules.h"

#include <array>

namespace vexilo::exports {
namespace {

// Holds the fixed texts of the problem rules and hands them out either as a whole list or one at a
// time. RuleText uses the enum value as the array index, so the entries must stand in the order of
// ProblemRule. The SARIF export relies on the same order when it writes a rule's enum value as its
// index in the exported list. An entry too many does not compile, but one too few does: the array
// is then filled up with an entry whose text pointers are null. A new rule therefore needs its
// enumerator, the count and its entry here together.
constexpr std::array<ProblemRuleText, kProblemRuleCount> kRules = {{
    {ProblemRule::BinarySource, "VB3001", "BasicFileSavedAsBinary", "Basic file saved as binary",
     "A form or module was saved in Visual Basic's binary format: its code cannot be read, so "
     "its procedures, variables and calls are missing from the analysis.",
     "Open the project in Visual Basic, choose Save As for the file and tick Save as Text, then "
     "analyse the project again.",
     "warning"},
    {ProblemRule::NoOptionExplicit, "VB3002", "FileWithoutOptionExplicit",
     "File without Option Explicit",
     "A Basic file saved as text has no Option Explicit statement: a misspelt variable name "
     "silently becomes a new Variant variable.",
     "Add the line Option Explicit to the file's declarations section and declare every "
     "variable the compiler then reports.",
     "warning"},
    {ProblemRule::DeadProcedure, "VB3003", "DeadProcedure", "Dead procedure",
     "No chain of recorded calls from an event procedure reaches this procedure: it is never "
     "called, or called only by other dead procedures.",
     "Check that the procedure is not called in a way the analysis cannot see (a form's name "
     "built at run time, a call from outside the project), then remove it.",
     "warning"},
    {ProblemRule::DeadVariable, "VB3004", "DeadVariable", "Dead variable",
     "A module-level or global variable is declared, but no procedure of the project refers "
     "to it.",
     "Remove the declaration, or find the code that was meant to use it.", "note"},
    {ProblemRule::DeadConstant, "VB3005", "DeadConstant", "Dead constant",
     "A module-level or global constant is declared, but no procedure of the project refers "
     "to it.",
     "Remove the declaration; constants copied from CONSTANT.TXT can be trimmed with a "
     "constants module.",
     "note"},
    {ProblemRule::FormWithoutIcon, "VB3006", "MinimizableFormWithoutIcon",
     "Minimizable form without specified icon",
     "A form that can be minimized has no icon of its own: minimized it shows Visual Basic's "
     "default icon.",
     "Set the form's Icon property, or clear its MinButton property.", "note"},
    {ProblemRule::ExeIconMissing, "VB3007", "ExecutableIconNotSpecified",
     "EXE file icon not specified",
     "The project names no form whose icon the executable file takes, or that form's icon "
     "could not be read: the program gets Visual Basic's default icon.",
     "In the Make EXE File dialog, choose the form whose icon the program shows.", "note"},
    {ProblemRule::ExeTitleMissing, "VB3008", "ExecutableTitleNotSpecified",
     "EXE file title not specified",
     "The project file gives no title for the executable file: the program is listed under "
     "its file name.",
     "Enter the application title in the Make EXE File dialog.", "note"},
}};

}  // namespace

// The span refers to the constant table itself, so nothing is copied and it stays valid for the
// life of the program.
std::span<const ProblemRuleText> ProblemRules() {
  return kRules;
}

// DeadConstant has the value 4 and so yields the fifth entry, VB3005. The index is not
// range-checked: the argument has to be one of the declared enumerators.
const ProblemRuleText& RuleText(ProblemRule rule) {
  return kRules[static_cast<std::size_t>(rule)];
}

}  // namespace vexilo::exports
