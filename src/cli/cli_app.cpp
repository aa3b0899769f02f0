// Command dispatch and the help text of vexilo-cli.
#include "cli/cli_app.h"

#include <algorithm>
#include <utility>

#include "cli/changes_command.h"
#include "cli/command_analysis.h"
#include "cli/command_args.h"
#include "cli/constants_command.h"
#include "cli/export_command.h"
#include "cli/frx_command.h"
#include "cli/pack_command.h"
#include "cli/report_command.h"
#include "cli/report_table.h"
#include "cli/why_command.h"
#include "engine/table_dump.h"
#include "persist/analysis_file_writer.h"
#include "platform/source_code_page.h"

namespace vexilo::cli {
namespace {

// Each %NAME% mark stands where a command's own help is inserted. UsageText needs every mark it
// looks for to be present: a missing one makes find return npos, and replace then throws
// std::out_of_range.
constexpr const char* kUsage =
    "Usage: vexilo-cli COMMAND [OPTIONS] PROJECT\n"
    "\n"
    "Analyses Visual Basic 3 projects.\n"
    "\n"
    "Commands:\n"
    "  analyze PROJECT   Run the whole analysis (phase 1, phase 2, dead code) and print the\n"
    "                    main window's counters, then \"Ready!\". On a terminal the progress\n"
    "                    is shown on standard error; Ctrl-C stops the run (\"User Break\").\n"
    "  save [--quiet] PROJECT\n"
    "                    Analyse and write the analysis file beside the project file\n"
    "                    (APP.MAK -> APP.anl). --quiet prints nothing on success.\n"
    "  dump [--phase 1] [--code-page N] PROJECT\n"
    "                    Analyse and print the analysis tables as one JSON object on\n"
    "                    standard output. --phase 1 stops after phase 1 and its completion\n"
    "                    step (library procedures appended, public procedures sorted).\n"
    "                    --code-page N decodes the sources' texts from code page N: 1250,\n"
    "                    1251, 1252 (the default), 1253, 1254, 1257, 874, 932, 936, 949\n"
    "                    or 950.\n"
    "%REPORT%"
    "%WHY%"
    "  constants [--file NAME] [--comment-out] [--output FILE.BAS] PROJECT\n"
    "                    Analyse and write a constants module: the declarations of one text\n"
    "                    Basic file that the project uses, in table order. NAME is the\n"
    "                    file's name without directory, letter case ignored; by default\n"
    "                    CONSTANT.TXT, else DATACONS.TXT. --comment-out keeps the unused\n"
    "                    declarations as comments. The module goes to standard output as\n"
    "                    the file would hold it (CR LF line ends), or replaces FILE.BAS.\n"
    "                    Exit status 1 also when no file is chosen or FILE.BAS not written.\n"
    "%FRX%"
    "%PACK%"
    "%CHANGES%"
    "%EXPORT%"
    "  help, --help      Show this text.\n"
    "\n"
    "Every command that analyses also takes --jobs N: the files are read on N threads (by\n"
    "default one per core; 1 reads them all on one). The results are the same for any N.\n"
    "\n"
    "PROJECT is a project file (.MAK), relative or absolute, with or without the extension,\n"
    "or a saved analysis (.anl): then the project file of the same name is analysed and the\n"
    "saved results of every unchanged source file are reused. Messages go to standard error.\n"
    "\n"
    "Exit status: 0 success, 1 the project could not be read (or the analysis not saved, or\n"
    "the report not written whole), 2 usage error, 130 the run was stopped.\n";

std::string UsageText() {
  std::string text = kUsage;
  // The number is the length of the mark with both percent signs: %REPORT% has 8 characters, %WHY%
  // has 5. Renaming a mark means changing its number too, or part of the mark stays behind or the
  // text after it is lost.
  text.replace(text.find("%REPORT%"), 8, ReportUsage());
  text.replace(text.find("%WHY%"), 5, WhyUsage());
  text.replace(text.find("%FRX%"), 5, FrxUsage());
  text.replace(text.find("%PACK%"), 6, PackUsage());
  text.replace(text.find("%CHANGES%"), 9, ChangesUsage());
  text.replace(text.find("%EXPORT%"), 8, ExportUsage());
  return text;
}

// Returns the usage status so that a caller can report and leave in one statement. The help goes
// to the error stream here, while the help command prints it to standard output.
int Usage(std::ostream& err, const std::string& problem) {
  err << "vexilo-cli: " << problem << "\n\n" << UsageText();
  return kExitUsage;
}

// A command's options and its one project path.
struct Invocation {
  std::string project;
  bool quiet = false;
  RunDepth depth = RunDepth::Complete;
  int codePage = platform::kDefaultCodePage;
};

// Options are tied to their command: "dump --quiet" matches no option branch, reaches
// TakeProjectWord and is refused there as unknown. args must hold at least the command name.
bool ParseArgs(const std::vector<std::string>& args, Invocation* inv, std::string* problem) {
  const std::string& command = args[0];
  for (std::size_t i = 1; i < args.size(); ++i) {
    const std::string& arg = args[i];
    if (command == "save" && arg == "--quiet") {
      inv->quiet = true;
    } else if (command == "dump" && arg == "--phase") {
      // The size test guards the reads of args[i + 1] that follow it, so "dump --phase" with
      // nothing after it is a usage error.
      if (i + 1 >= args.size() || (args[i + 1] != "1" && args[i + 1] != "2")) {
        *problem = "--phase takes 1 or 2";
        return false;
      }
      // Phase 2 is the complete run, the same as giving no --phase. The increment also keeps the
      // value from being read as the project path.
      inv->depth = args[++i] == "1" ? RunDepth::PhaseOne : RunDepth::Complete;
    } else if (command == "dump" && arg == "--code-page") {
      // On success i is left on the number, and the loop's own increment then moves to the next
      // word.
      if (!TakeCodePage(args, &i, &inv->codePage, problem)) return false;
    } else if (!TakeProjectWord(arg, command, &inv->project, problem)) {
      return false;
    }
  }
  // Catches a missing path and also an empty argument, which TakeProjectWord accepts without
  // making the project non-empty.
  if (inv->project.empty()) {
    *problem = OneProjectPathProblem(command);
    return false;
  }
  return true;
}

// Takes --jobs N out of the arguments of a command that analyses.
bool TakeJobs(std::vector<std::string>* args, int* jobs, std::string* problem) {
  // Starts after the command word and removes every --jobs pair. When the option is repeated, the
  // last number holds.
  for (std::size_t i = 1; i < args->size(); ++i) {
    if ((*args)[i] != "--jobs") continue;
    // A missing value becomes an empty string, so it fails the same test as a bad one.
    const std::string value = i + 1 < args->size() ? (*args)[i + 1] : std::string();
    // The order matters: the length and digit tests run before stoi, so it cannot throw on letters
    // or overflow. "0" passes those two and is refused by the last test, while "0008" is taken as
    // 8.
    if (value.empty() || value.size() > 4 || value.find_first_not_of("0123456789") != value.npos ||
        std::stoi(value) < 1) {
      *problem = "--jobs takes a number of threads from 1 to 9999";
      return false;
    }
    *jobs = std::stoi(value);
    // Removes the option and its number together: "analyze --jobs 4 APP.MAK" becomes "analyze
    // APP.MAK". The value test above ensures that both elements exist.
    args->erase(args->begin() + static_cast<std::ptrdiff_t>(i),
                args->begin() + static_cast<std::ptrdiff_t>(i) + 2);
    // The erase moved the next word to position i, and the loop is about to increment. Without
    // this step that word would be skipped, and a second --jobs directly after the first would
    // stay. Since i is at least 1, it cannot wrap.
    --i;
  }
  return true;
}

// Runs analyze, save and dump, which share one way of opening the project and differ in what
// follows. The command name must already have been checked, as an unknown one would run the
// analysis and return success.
int RunCommand(const std::string& command, const Invocation& inv, const Console& console) {
  AnalysisOptions options;
  options.quiet = inv.quiet;
  // Progress uses control sequences to redraw its line, so it is kept off when standard error is
  // not a terminal.
  options.progress = console.terminal && command == "analyze";
  options.depth = inv.depth;
  CommandAnalysis run(console, options);
  const OpenResult result = run.Open(inv.project);
  // Handled before the general status test, because analyze prints its counters for a stopped run
  // too. A project that was not opened goes on to that test and gives status 1.
  if (command == "analyze" && result != OpenResult::NotOpened) {
    // The summary itself ends with "User Break" when the run was stopped.
    run.host().PrintSummary(console.out, result == OpenResult::Completed);
    return result == OpenResult::Completed ? kExitOk : kExitStopped;
  }
  // Only a completed run may be dumped or saved; a stopped save therefore returns 130 without
  // writing the analysis file.
  if (result != OpenResult::Completed) return IncompleteRunStatus(result, console);
  if (command == "dump") {
    console.out << DumpTables(run.analysis(), inv.codePage).dump(2) << "\n";
  } else if (command == "save" && !persist::SaveAnalysis(run.analysis())) {
    return kExitFailed;
  }
  return kExitOk;
}

}  // namespace

int RunCli(const std::vector<std::string>& args, const Console& console) {
  // Must come first, since the lines below read args[0] and search from the element after it.
  if (args.empty()) return Usage(console.err, "no command given");
  const std::string& command = args[0];
  if (command == "--help" || command == "-h" || command == "help") {
    // Help is answered before --jobs is looked at, so "help --jobs" still prints the text and
    // succeeds.
    console.out << UsageText();
    return kExitOk;
  }
  // --jobs N belongs to every command that analyses: taken out here, it reaches the analysis
  // through the console.
  if (std::find(args.begin() + 1, args.end(), "--jobs") != args.end()) {
    // The arguments and the console are copied because both are const here. The console copy
    // refers to the same streams and differs only in its thread count.
    std::vector<std::string> rest = args;
    Console withJobs = console;
    std::string problem;
    if (!TakeJobs(&rest, &withJobs.jobs, &problem)) return Usage(console.err, problem);
    // This goes one level deep: TakeJobs has removed every --jobs, so the search above finds none
    // in the second call.
    return RunCli(rest, withJobs);
  }
  // The commands with options of their own; a usage error in one is followed by the usage.
  using Command = int (*)(const std::vector<std::string>&, const Console&);
  // All entries share one signature and receive the full arguments, command name included. A new
  // command with its own options needs an entry here and, for its help, a mark in kUsage.
  static const std::pair<const char*, Command> kOwnOptions[] = {
      {"report", RunReportCommand},
      {"constants", RunConstantsCommand},
      {"frx", RunFrxCommand},
      {"pack", RunPackCommand},
      // Why a procedure is alive or dead.
      {"why", RunWhyCommand},
      {"changes", RunChangesCommand},
      {"export", RunExportCommand},
  };
  for (const auto& [name, run] : kOwnOptions) {
    if (command != name) continue;
    const int status = run(args, console);
    // The command has already printed its problem, so only the help is added. Other failures, such
    // as an unreadable project, do not bring up the help text.
    if (status == kExitUsage) console.err << "\n" << UsageText();
    return status;
  }
  // Checked before the options are parsed, so a mistyped command is reported as such and not as a
  // bad option. It also limits RunCommand to the three names it handles.
  if (command != "dump" && command != "analyze" && command != "save")
    return Usage(console.err, "unknown command '" + command + "'");
  Invocation inv;
  std::string problem;
  if (!ParseArgs(args, &inv, &problem)) return Usage(console.err, problem);
  return RunCommand(command, inv, console);
}

}  // namespace vexilo::cli
