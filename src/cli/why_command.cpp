// The why command: the verdict reasons of the query layer, after a whole analysis.
#include "cli/why_command.h"

#include <ostream>

#include "cli/command_analysis.h"
#include "engine/query/tables.h"
#include "engine/query/verdict_reasons.h"
#include "engine/text_utils.h"

namespace vexilo::cli {
namespace {

// An empty fileName means that --file was not given. ParseWhyArgs refuses an empty value for the
// option, so the two cases cannot be mixed up.
struct WhyRequest {
  std::string fileName;
  std::string procName;
  std::string project;
};

// Options and names may come in any order: "why Main --file A.BAS P.MAK" gives the names Main and
// P.MAK. The first name is the procedure, the second the project. They are stored only after the
// whole line is read, but fileName is filled on the way and may be set even when the result is
// false.
bool ParseWhyArgs(const std::vector<std::string>& args, WhyRequest* r, std::string* problem) {
  std::vector<std::string> names;
  for (std::size_t i = 1; i < args.size(); ++i) {
    const std::string& arg = args[i];
    if (arg == "--file") {
      if (i + 1 >= args.size() || args[i + 1].empty()) {
        *problem = "--file needs a value";
        return false;
      }
      // Stepping i over the value keeps the loop from taking it as a name. A repeated --file
      // replaces the earlier one.
      r->fileName = args[++i];
    } else if (arg.size() > 1 && arg[0] == '-') {
      *problem = "unknown option '" + arg + "' for why";
      return false;
    } else {
      // A lone "-" and an empty argument are also counted as names.
      names.push_back(arg);
    }
  }
  if (names.size() != 2) {
    *problem = "why takes a procedure name and one project path";
    return false;
  }
  r->procName = names[0];
  r->project = names[1];
  return true;
}

}  // namespace

std::string WhyUsage() {
  return "  why [--file NAME] PROCEDURE PROJECT\n"
         "                    Analyse and tell why a procedure is alive or dead, as the\n"
         "                    procedure details window does: \"Alive through:\" one shortest\n"
         "                    chain of calls from an event procedure of a form (or a start-up\n"
         "                    Sub Main), or \"Dead:\" and its callers, all dead. Then the\n"
         "                    procedures of that chain, or the callers, one a line with their\n"
         "                    files. --file NAME looks for the procedure in that file only.\n"
         "                    Exit status 1 also when there is no such procedure.\n";
}

int RunWhyCommand(const std::vector<std::string>& args, const Console& console) {
  WhyRequest r;
  std::string problem;
  if (!ParseWhyArgs(args, &r, &problem)) {
    console.err << "vexilo-cli: " << problem << "\n";
    return kExitUsage;
  }
  CommandAnalysis run(console, AnalysisOptions());
  const OpenResult result = run.Open(r.project);
  if (result != OpenResult::Completed) return IncompleteRunStatus(result, console);
  const Analysis& a = run.analysis();
  if (a.AnalysisPhase < 2) {
    console.err << "vexilo-cli: Analysis phase 2 not ended yet\n";
    return kExitFailed;
  }
  int32_t fileIdx = 0;
  // Index 0 has two meanings: from FileNamed it is a file not found, while passed to ProcNamed it
  // sets no file. Returning here keeps a mistyped file name from turning into a search without
  // one.
  if (!r.fileName.empty() && (fileIdx = query::FileNamed(a, r.fileName)) == 0) {
    console.err << "vexilo-cli: no file '" << r.fileName << "' in the project\n";
    return kExitFailed;
  }
  const int32_t procIdx = query::ProcNamed(a, r.procName, fileIdx);
  if (procIdx == 0) {
    console.err << "vexilo-cli: no procedure '" << r.procName << "' in the project\n";
    return kExitFailed;
  }
  const query::VerdictReason& reason = query::ReasonOf(a, procIdx);
  console.out << query::VerdictLine(a, reason) << "\n";
  // With no entries in the chosen list, the verdict line stands alone.
  for (const int32_t p : reason.alive ? reason.chain : reason.deadCallers)
    console.out << TrimTrailingSpaces(a.Procs[p].Name) << "\t"
                << query::FileNameOf(a, a.Procs[p].FileIdx) << "\n";
  return kExitOk;
}

}  // namespace vexilo::cli
