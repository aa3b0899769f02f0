// The findings, chosen exactly as the problem report chooses its lines.
#include "exports/problem_findings.h"

#include <map>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

#include "engine/analysis.h"
#include "engine/query/tables.h"
#include "engine/query/verdict_reasons.h"
#include "engine/text_utils.h"
#include "exports/declared_names.h"
#include "report/declaration_text.h"

namespace vexilo::exports {
namespace {

// Walks the analysis tables and turns what they record into ProblemFinding records.
// ProblemFindings calls the Add functions in turn, and they append to one vector, so the order of
// calls is the order of the output. AnalysisPhase decides which steps run: binary files and the
// missing title are reported at any phase, Option Explicit and the icon checks from phase 1, dead
// code from phase 2. Table indexes start at 1, which leaves 0 free for "no entry" or the project
// file. Dead procedures carry their place as codeLine, dead variables and constants as linePos.
std::string Text(std::string_view field) {
  return std::string(TrimTrailingSpaces(field));
}

ProblemFinding FileFinding(ProblemRule rule, int32_t fileIdx, std::string message) {
  ProblemFinding finding;
  finding.rule = rule;
  finding.fileIdx = fileIdx;
  finding.message = std::move(message);
  return finding;
}

void AddFileFindings(const Analysis& a, std::vector<ProblemFinding>* out) {
  for (int32_t f = 1; query::IsFileIndex(a, f); ++f) {
    const FileRecord& file = a.Files[f];
    if (file.IsBasic && file.IsBinary)
      out->push_back(FileFinding(
          ProblemRule::BinarySource, f,
          query::FileNameOf(a, f) + " is saved in binary format, so its code is not analysed."));
  }
  // Before phase 1 has ended HasOptionExplicit is not consulted. The second loop is separate so
  // that all binary-format findings stay ahead of the Option Explicit ones; a single loop would
  // mix the two sections.
  if (a.AnalysisPhase < 1) return;
  for (int32_t f = 1; query::IsFileIndex(a, f); ++f) {
    const FileRecord& file = a.Files[f];
    // Binary files are left out here because the first loop has reported them, so a file gets at
    // most one of the two findings.
    if (file.IsBasic && !file.IsBinary && !file.HasOptionExplicit)
      out->push_back(FileFinding(ProblemRule::NoOptionExplicit, f,
                                 query::FileNameOf(a, f) + " has no Option Explicit."));
  }
}

// The Declares entry of a DLL procedure: library procedures are appended grouped by library
// in Files order and within a library in declaration order, as the report pairs them; a
// record out of that order is matched by name and library.
class DllDeclarations {
 public:
  // Collects the indexes of the Declares entries library by library. With libraries at files 3 and
  // 5 and Declares 1, 2, 3 belonging to files 5, 3, 5, order_ becomes 2, 1, 3.
  explicit DllDeclarations(const Analysis& a) : a_(a) {
    for (int32_t f = 1; query::IsFileIndex(a, f); ++f) {
      if (!a.Files[f].IsLibrary) continue;
      for (int32_t d = 1; d <= a.NumDeclares; ++d)
        if (a.Declares[d].Proc.FileIdx == f) order_.push_back(d);
    }
  }
  // Asked for each DLL procedure in table order.
  int32_t Next(const ProcRecord& proc) {
    // The cursor moves only when its entry fits, so a procedure out of order does not use up
    // another one's entry. Stepping through order_ also lets two Declares of the same name and
    // library go to successive procedures, where the scan below would return the first of them
    // both times.
    if (next_ < order_.size() && Fits(order_[next_], proc)) return order_[next_++];
    for (int32_t d = 1; d <= a_.NumDeclares; ++d)
      if (Fits(d, proc)) return d;
    return 0;
  }

 private:
  // Names are compared without their trailing spaces and without regard to case. The library has
  // to agree too, since two libraries may hold procedures of the same name.
  bool Fits(int32_t d, const ProcRecord& proc) const {
    return a_.Declares[d].Proc.FileIdx == proc.FileIdx &&
           EqualsIgnoreCase(TrimTrailingSpaces(a_.Declares[d].Proc.Name),
                            TrimTrailingSpaces(proc.Name));
  }
  const Analysis& a_;
  std::vector<int32_t> order_;
  std::size_t next_ = 0;
};

void AddDeadProcedures(const Analysis& a, std::vector<ProblemFinding>* out) {
  DllDeclarations declarations(a);
  for (int32_t p = 1; p <= a.NumProcs; ++p) {
    const ProcRecord& proc = a.Procs[p];
    // Next is asked before live procedures are skipped, because its cursor has to advance for each
    // DLL procedure. Skipping a live one first would leave the cursor on its Declare, and the
    // later procedures would fall back to the scan by name.
    const int32_t d = proc.IsDLL ? declarations.Next(proc) : 0;
    if (proc.IsAlive || proc.IsDeclarations) continue;
    ProblemFinding finding;
    finding.rule = ProblemRule::DeadProcedure;
    const std::string reason = query::ReasonText(a, query::ReasonOf(a, p));
    if (proc.IsDLL) {
      // Its place is the Declare that names it.
      finding.fileIdx = d != 0 ? a.Declares[d].FileIdx : 0;
      // The finding points at the file that holds the Declare, while the message names the library
      // through proc.FileIdx. Without a matching Declare, d is 0 and the finding goes to file 0
      // with no line.
      finding.codeLine = d != 0 ? a.Declares[d].Proc.DeclLine : 0;
      finding.message = "DLL procedure " + Text(proc.Name) + " (" +
                        query::FileNameOf(a, proc.FileIdx) + ") is dead: " + reason + ".";
    } else {
      finding.fileIdx = proc.FileIdx;
      finding.codeLine = proc.DeclLine;
      finding.message = "Procedure " + Text(proc.Name) + " is dead: " + reason + ".";
    }
    out->push_back(std::move(finding));
  }
}

// The line of each dead identifier's declaration, one pass per file.
std::unordered_map<int32_t, int64_t> DeclarationPositions(const Analysis& a, bool constants) {
  // The first pass gathers the wanted names by file, so that FindDeclaredNames runs once for a
  // file however many dead names it has. Files without a dead identifier of the asked kind do not
  // appear in the map and are not searched.
  std::map<int32_t, std::unordered_set<std::string>> namesByFile;
  for (int32_t i = 1; i <= a.NumIdents; ++i) {
    const IdentRecord& ident = a.Idents[i];
    if (!ident.IsAlive && ident.IsConst == constants)
      namesByFile[ident.FileIdx].insert(ToLowerAscii(Text(ident.Name())));
  }
  std::unordered_map<int32_t, int64_t> positions;
  for (const auto& [fileIdx, names] : namesByFile) {
    std::unordered_map<std::string, DeclaredAt> found;
    std::string error;
    FindDeclaredNames(a, fileIdx, names, &found, &error);
    for (int32_t i = 1; i <= a.NumIdents; ++i) {
      const IdentRecord& ident = a.Idents[i];
      // The filter repeats the one of the first pass, and the name is lower-cased the same way, so
      // the lookup key equals the one that was searched for. A name that was not found gets no
      // entry in positions.
      if (ident.FileIdx != fileIdx || ident.IsAlive || ident.IsConst != constants) continue;
      if (const auto at = found.find(ToLowerAscii(Text(ident.Name()))); at != found.end())
        positions[i] = at->second.linePos;
    }
  }
  return positions;
}

// Runs once for variables and once for constants; the flag picks the records, the rule and the
// first word of the message. Findings come out in Idents order, not grouped by file.
void AddDeadIdentifiers(const Analysis& a, bool constants, std::vector<ProblemFinding>* out) {
  const std::unordered_map<int32_t, int64_t> positions = DeclarationPositions(a, constants);
  for (int32_t i = 1; i <= a.NumIdents; ++i) {
    const IdentRecord& ident = a.Idents[i];
    if (ident.IsAlive || ident.IsConst != constants) continue;
    ProblemFinding finding;
    finding.rule = constants ? ProblemRule::DeadConstant : ProblemRule::DeadVariable;
    finding.fileIdx = ident.FileIdx;
    // An identifier missing from positions is still reported; its linePos keeps the default 0,
    // which means no line.
    if (const auto at = positions.find(i); at != positions.end()) finding.linePos = at->second;
    finding.message = std::string(constants ? "Constant " : "Variable ") +
                      report::IdentText(ident) + " is never used.";
    out->push_back(std::move(finding));
  }
}

// As the report decides it: a form's own entry with an empty or "0" resource reference, or
// an own entry of another class, or none.
bool LacksIcon(const Analysis& a, const FileRecord& form) {
  // FirstCtrl is checked before it is used as an index into Controls. The class name is compared
  // in lower case, so "MDIForm" passes as "mdiform".
  const int32_t c = form.FirstCtrl;
  if (!query::IsControlIndex(a, c)) return true;
  const ControlRecord& own = a.Controls[c];
  const std::string className = ToLowerAscii(TrimRight(own.ClassName));
  if (className != "form" && className != "mdiform") return true;
  const std::string_view frx = TrimRight(own.FrxFile);
  return frx.empty() || frx == "0";
}

void AddProjectFindings(const Analysis& a, std::vector<ProblemFinding>* out) {
  for (int32_t f = 1; query::IsFileIndex(a, f); ++f) {
    const FileRecord& file = a.Files[f];
    if (file.IsForm && file.IsMinimizable && LacksIcon(a, file))
      out->push_back(FileFinding(
          ProblemRule::FormWithoutIcon, f,
          "Form " + Text(file.FormName) + " can be minimized but has no icon specified."));
  }
  // One finding for the whole project, so it carries file index 0 instead of a form's.
  if (a.HasDefaultIcon)
    out->push_back(FileFinding(ProblemRule::ExeIconMissing, 0,
                               "The executable file's icon is not specified."));
}

}  // namespace

std::vector<ProblemFinding> ProblemFindings(const Analysis& a) {
  std::vector<ProblemFinding> findings;
  AddFileFindings(a, &findings);
  // Variables are added before constants to match the order of ProblemRule. The project findings
  // need only phase 1 but come after this block, because their sections follow the dead code.
  if (a.AnalysisPhase >= 2) {
    AddDeadProcedures(a, &findings);
    AddDeadIdentifiers(a, false, &findings);
    AddDeadIdentifiers(a, true, &findings);
  }
  if (a.AnalysisPhase >= 1) AddProjectFindings(a, &findings);
  if (!a.Project.HasTitle)
    findings.push_back(FileFinding(ProblemRule::ExeTitleMissing, 0,
                                   "The executable file's title is not specified."));
  return findings;
}

}  // namespace vexilo::exports
