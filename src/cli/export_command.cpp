// The export command: its kinds, their options, and the files they write.
#include "cli/export_command.h"

#include <map>
#include <ostream>
#include <set>
#include <utility>

#include "cli/command_analysis.h"
#include "cli/command_args.h"
#include "cli/export_html_command.h"
#include "engine/query/tables.h"
#include "exports/graph_dot.h"
#include "exports/graph_render.h"
#include "exports/sarif_log.h"
#include "platform/source_code_page.h"

namespace vexilo::cli {
namespace {

// The options of one kind (each takes a value) and its one project path.
struct ExportRequest {
  std::map<std::string, std::string> values;
  std::string project;

  // Gives an empty string for an option that was not given, so callers test empty() and need not
  // tell absent from blank. It uses find and not operator[], which would insert an entry and could
  // not run on a const request.
  std::string Value(const std::string& option) const {
    const auto at = values.find(option);
    return at != values.end() ? at->second : std::string();
  }
};

// Fills r from args, where args[0] is the kind's name and is skipped. Only words in options count
// as options here; anything else, such as "--graph" given to sarif, goes to TakeProjectWord to be
// taken or refused. The result is read from problem at the end, so the caller must pass an empty
// string.
bool ParseExportArgs(const std::vector<std::string>& args, const std::set<std::string>& options,
                     ExportRequest* r, std::string* problem) {
  const std::string what = "export " + args[0];
  for (std::size_t i = 1; i < args.size(); ++i) {
    const std::string& arg = args[i];
    if (options.contains(arg)) {
      // i goes by address so that the helper can step past the value it takes; the loop's own ++i
      // then lands on the next word.
      if (!TakeOptionValue(args, &i, &r->values[arg], problem)) return false;
    } else if (!TakeProjectWord(arg, what, &r->project, problem)) {
      return false;
    }
  }
  // One message at most is kept, and a missing project is told before a missing --output. Both
  // kinds that use this parser write to a file, so --output is required for either.
  if (r->project.empty())
    *problem = OneProjectPathProblem(what);
  else if (r->Value("--output").empty())
    *problem = what + " needs --output FILE";
  return problem->empty();
}

// Leaves *codePage as it was when the option is absent, so the caller has to set the default
// first. Only a value that is present and cannot be parsed is a problem.
bool ParseCodePage(const ExportRequest& r, int* codePage, std::string* problem) {
  const std::string text = r.Value("--code-page");
  if (text.empty()) return true;
  if (ParseCodePageNumber(text, codePage)) return true;
  *problem = CodePageProblem();
  return false;
}

// Returns the exit status, so that a caller can print the problem and leave in one return
// statement.
int UsageProblem(const Console& console, const std::string& problem) {
  console.err << "vexilo-cli: " << problem << "\n";
  return kExitUsage;
}

// The box's text names the path as the user is shown it and its title carries the reason. The
// message goes through the run's host, not straight to the console's error stream.
int CannotWrite(CommandAnalysis& run, const std::string& path, const std::string& error) {
  Message message;
  message.text = "Cannot write file '" + run.files().ShownPath(path) + "'";
  message.title = error;
  message.icon = MessageIcon::Exclamation;
  run.host().ShowMessage(message);
  return kExitFailed;
}

// The graph the options ask for, as DOT; false after its message when it is refused.
bool GraphText(CommandAnalysis& run, const ExportRequest& r, int codePage, std::string* dot,
               const Console& console) {
  exports::DotOptions options;
  options.codePage = codePage;
  const Analysis& a = run.analysis();
  // This graph covers the project as a whole and never looks at --file; RunExportDot has already
  // refused the two together.
  if (r.Value("--graph") == "files") {
    *dot = exports::FileGraphDot(a, options);
    return true;
  }
  // Index 0 stands for the whole project, and it is also what FileNamed gives for an unknown name.
  // The lookup must therefore be checked at once: without that, a misspelled --file would quietly
  // ask for the graph of the whole project.
  int32_t fileIdx = 0;
  if (const std::string name = r.Value("--file"); !name.empty()) {
    fileIdx = query::FileNamed(a, name);
    if (fileIdx == 0) {
      console.err << "vexilo-cli: no file '" << name << "' in the project\n";
      return false;
    }
  }
  std::string refusal;
  // Asked before the DOT text is built, with the same fileIdx, so the verdict is about the very
  // graph that would be written. The message ends with the option that narrows the graph.
  if (!exports::CallGraphReadable(a, fileIdx, &refusal)) {
    console.err << "vexilo-cli: " << refusal << " (--file NAME)\n";
    return false;
  }
  *dot = exports::CallGraphDot(a, fileIdx, options);
  return true;
}

}  // namespace

std::string ExportUsage() {
  return ExportHtmlUsage() +
         "  export sarif --output FILE.sarif [--code-page N] PROJECT\n"
         "                    Analyse and write the problem report's findings as a SARIF\n"
         "                    2.1.0 log (rules VB3001 to VB3008, one result per finding, at\n"
         "                    its file and line relative to the project's directory).\n"
         "  export dot --graph files|calls [--file NAME] [--format dot|svg|png]\n"
         "             --output FILE [--code-page N] PROJECT\n"
         "                    Analyse and write a graph: the files and what each needs, or\n"
         "                    the calls between procedures, of the whole project or (--file)\n"
         "                    of one file with its callers and callees elsewhere. As DOT (the\n"
         "                    default) or drawn by Graphviz as SVG or PNG. A whole-project\n"
         "                    call graph too large to read is refused.\n";
}

// Looks the kind up in a small table of functions with one signature; a new kind needs an entry
// there, and its name in the message for a missing kind and in the help text.
int RunExportCommand(const std::vector<std::string>& args, const Console& console) {
  using Kind = int (*)(const std::vector<std::string>&, const Console&);
  static const std::pair<const char*, Kind> kKinds[] = {
      {"html", RunExportHtml},
      {"sarif", RunExportSarif},
      {"dot", RunExportDot},
  };
  if (args.size() < 2) return UsageProblem(console, "export needs a kind: html, sarif or dot");
  // The slice drops "export": "export dot --graph files P" reaches RunExportDot as "dot --graph
  // files P". The kind's parser relies on this, as it reads args[0] as the kind's name and starts
  // at args[1].
  for (const auto& [name, run] : kKinds)
    if (args[1] == name)
      return run(std::vector<std::string>(args.begin() + 1, args.end()), console);
  return UsageProblem(console, "unknown export '" + args[1] + "'");
}

int RunExportSarif(const std::vector<std::string>& args, const Console& console) {
  ExportRequest r;
  std::string problem;
  int codePage = platform::kDefaultCodePage;
  // The code page is parsed only after the arguments are, and both before the analysis starts, so
  // a usage error costs no run.
  if (!ParseExportArgs(args, {"--output", "--code-page"}, &r, &problem) ||
      !ParseCodePage(r, &codePage, &problem))
    return UsageProblem(console, problem);
  AnalysisOptions options;
  options.quiet = true;
  CommandAnalysis run(console, options);
  const OpenResult result = run.Open(r.project);
  // Only a completed analysis is exported; a stopped or failed one returns its own status before
  // the output file is touched.
  if (result != OpenResult::Completed) return IncompleteRunStatus(result, console);
  std::string error;
  const std::string output = r.Value("--output");
  if (!exports::WriteSarifFile(run.analysis(), codePage, output, &error))
    return CannotWrite(run, output, error);
  return kExitOk;
}

// Checks the options first, then analyses, builds the DOT text, renders it in memory and writes
// the file last. A failure at an earlier step thus returns before the output is opened.
int RunExportDot(const std::vector<std::string>& args, const Console& console) {
  ExportRequest r;
  std::string problem;
  int codePage = platform::kDefaultCodePage;
  exports::GraphFormat format = exports::GraphFormat::Dot;
  if (!ParseExportArgs(args, {"--output", "--code-page", "--graph", "--file", "--format"}, &r,
                       &problem) ||
      !ParseCodePage(r, &codePage, &problem))
    return UsageProblem(console, problem);
  const std::string graph = r.Value("--graph");
  // An absent --graph reads as an empty string and fails this same test, so the option is in
  // effect required.
  if (graph != "files" && graph != "calls")
    return UsageProblem(console, "--graph takes files or calls");
  if (graph == "files" && !r.Value("--file").empty())
    return UsageProblem(console, "--file is for --graph calls");
  // Without --format the value stays GraphFormat::Dot as set above; GraphFormatNamed is asked only
  // about a name that was given.
  if (!r.Value("--format").empty() && !exports::GraphFormatNamed(r.Value("--format"), &format))
    return UsageProblem(console, "--format takes dot, svg or png");

  AnalysisOptions options;
  options.quiet = true;
  CommandAnalysis run(console, options);
  const OpenResult result = run.Open(r.project);
  if (result != OpenResult::Completed) return IncompleteRunStatus(result, console);
  std::string dot, picture, error;
  // GraphText has printed its own message by now, so nothing more is said here.
  if (!GraphText(run, r, codePage, &dot, console)) return kExitFailed;
  // DOT output takes this path too, so picture holds the bytes to write whatever the format is.
  if (!exports::RenderGraph(dot, format, &picture, &error)) {
    console.err << "vexilo-cli: " << error << "\n";
    return kExitFailed;
  }
  const std::string output = r.Value("--output");
  if (!run.files().WriteFileReplacing(output, picture, &error))
    return CannotWrite(run, output, error);
  return kExitOk;
}

}  // namespace vexilo::cli
