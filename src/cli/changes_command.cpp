// The changes command: the saved analysis is loaded as saved and never written; the fresh
// one is a run of the project file without the analysis file.
#include "cli/changes_command.h"

#include <ostream>

#include "cli/command_analysis.h"
#include "engine/path_utils.h"
#include "persist/analysis_file_reader.h"
#include "platform/program_launcher.h"
#include "report/changes_json.h"
#include "report/changes_report.h"
#include "report/display_sink.h"
#include "report/printer_sink.h"
#include "report/report_output.h"

namespace vexilo::cli {
namespace {

enum class ChangesFormat { Text, Rtf, Write, Json };

// An empty path means no analysis file has been named yet, and an empty output means standard
// output. The parser and both writers rely on these two meanings.
struct ChangesRequest {
  std::string path;
  std::string output;
  ChangesFormat format = ChangesFormat::Text;
  bool formatGiven = false;
};

// Names match exactly, so "JSON" is refused. On a refusal the request keeps the format it had and
// only the problem is filled in.
bool SetFormat(const std::string& value, ChangesRequest* r, std::string* problem) {
  static const std::pair<const char*, ChangesFormat> kFormats[] = {{"text", ChangesFormat::Text},
                                                                   {"rtf", ChangesFormat::Rtf},
                                                                   {"write", ChangesFormat::Write},
                                                                   {"json", ChangesFormat::Json}};
  for (const auto& [name, format] : kFormats) {
    if (value != name) continue;
    r->format = format;
    r->formatGiven = true;
    return true;
  }
  *problem = "--format takes text, rtf, write or json";
  return false;
}

// Reads the words after the command name into r. The problem string must be empty on entry,
// because the last line takes an empty one as success.
bool ParseChangesArgs(const std::vector<std::string>& args, ChangesRequest* r,
                      std::string* problem) {
  for (std::size_t i = 1; i < args.size(); ++i) {
    const std::string& arg = args[i];
    if (arg == "--format" || arg == "--output") {
      // The bounds test comes first, so a trailing --output is reported instead of reading past
      // the end. An empty value is refused too, since an empty output already means standard
      // output.
      if (i + 1 >= args.size() || args[i + 1].empty()) {
        *problem = arg + " needs a value";
        return false;
      }
      // Stepping i here makes the loop pass over the value. The value is not tested for a leading
      // dash, so "--output -x" names the file -x.
      const std::string& value = args[++i];
      if (arg == "--output")
        r->output = value;
      else if (!SetFormat(value, r, problem))
        return false;
    } else if (arg.size() > 1 && arg[0] == '-') {
      *problem = "unknown option '" + arg + "' for changes";
      return false;
    } else if (!r->path.empty()) {
      *problem = "changes takes exactly one analysis file";
      return false;
    } else {
      // A lone "-" also arrives here and is taken as a path, because only longer words starting
      // with a dash count as options.
      r->path = arg;
    }
  }
  if (r->path.empty()) {
    *problem = "changes takes exactly one analysis file";
    return false;
  }
  // This waits until all words are read, so --output may stand before or after --format. "--format
  // rtf PROJECT.anl" alone ends here with a usage problem.
  if ((r->format == ChangesFormat::Rtf || r->format == ChangesFormat::Write) && r->output.empty())
    *problem = "--format rtf and write need --output FILE";
  return problem->empty();
}

// The console has no display window, and the report never falls back to one.
class NoDisplay : public report::DisplaySink {
 public:
  void Show(int, const std::string&, uint32_t, const std::string&) override {}
};

int WriteReport(CommandAnalysis& run, const ChangesRequest& r,
                const report::ProjectChanges& changes, const Console& console) {
  // The sinks and the launcher are declared before the output that is given them, so they are
  // destroyed after it.
  NoDisplay display;
  report::NullPrinterSink printer;
  platform::ProgramLauncher launcher(run.files().environment().searchPath);
  report::ReportOutput output(run.host(), run.files(), display, printer, launcher, console.err);
  output.SetRedirectToDisplay(false);
  output.SetDestination(report::OutputDestination::File);
  // Json would fall through to Text in this choice. It does not come here from the command, which
  // sends that format to WriteJson first.
  output.SetFormat(r.format == ChangesFormat::Rtf     ? report::OutputFormat::Rtf
                   : r.format == ChangesFormat::Write ? report::OutputFormat::Write
                                                      : report::OutputFormat::Text);
  if (r.output.empty())
    output.SetStandardOutput(&console.out);
  else
    output.SetOutFileName(r.output);
  report::ChangesReport(output, changes);
  // The status is read after the report has been produced. Success needs both a report written
  // whole and an output that was not refused; either failure gives exit status 1.
  return output.writeStatus().whole && !output.outputRefused() ? kExitOk : kExitFailed;
}

int WriteJson(CommandAnalysis& run, const ChangesRequest& r, const report::ProjectChanges& changes,
              const Console& console) {
  // The whole text is built before anything is written, so a failure while building it leaves an
  // existing output file untouched. The JSON is indented by two spaces and ends with one line
  // feed.
  const std::string text = report::ChangesJson(changes).dump(2) + "\n";
  if (r.output.empty()) {
    console.out << text;
    return kExitOk;
  }
  std::string error;
  if (run.files().WriteFileReplacing(r.output, text, &error)) return kExitOk;
  console.err << "vexilo-cli: cannot write '" << run.files().ShownPath(r.output) << "': " << error
              << "\n";
  return kExitFailed;
}

}  // namespace

// UsageText puts this in place of the %CHANGES% mark. The closing line feed is needed so that the
// next command's entry starts on its own line.
std::string ChangesUsage() {
  return "  changes [--format text|rtf|write|json] [--output FILE] PROJECT.anl\n"
         "                    Compare the saved analysis, as it was saved, with a fresh\n"
         "                    analysis of the sources now: files added, removed and changed;\n"
         "                    procedures added and removed, that became dead or alive;\n"
         "                    variables and constants that became dead or alive; complexity\n"
         "                    up or down by 5 or more; new and gone problems. The analysis\n"
         "                    file is never written. --format json prints one JSON object\n"
         "                    (the shape is in the README); rtf and write need --output.\n";
}

int RunChangesCommand(const std::vector<std::string>& args, const Console& console) {
  ChangesRequest r;
  std::string problem;
  if (!ParseChangesArgs(args, &r, &problem)) {
    console.err << "vexilo-cli: " << problem << "\n";
    return kExitUsage;
  }
  // Either file may be named on the command line, and both paths are needed below: one for the
  // saved side, one for the fresh run.
  ChosenFiles chosen = ChooseProjectFiles(r.path);
  if (chosen.analysisPath.empty())
    chosen.analysisPath = WithExtensionAsWritten(chosen.projectPath, "anl");

  // Built before the saved analysis, which uses its host files, and so destroyed after it. The
  // default options give a complete run without progress.
  CommandAnalysis run(console, AnalysisOptions());
  // The saved analysis has a host of its own, so loading it leaves the counters and phase text in
  // the run's host alone.
  SilentHost savedHost;
  Analysis saved(savedHost, run.files());
  persist::SavedStamps stamps;
  std::string error;
  // Loading comes before the fresh run, so an unreadable analysis file ends the command without
  // the cost of analysing the sources.
  if (!persist::LoadAnalysisAsSaved(saved, chosen.analysisPath, &stamps, &error)) {
    console.err << "vexilo-cli: " << error << "\n";
    return kExitFailed;
  }
  // The project path is passed even when the user named the .anl, because opening that would reuse
  // the saved results of unchanged files.
  const OpenResult result = run.Open(chosen.projectPath);
  // A stopped or unopened run leaves here, so a partial analysis is not compared with the saved
  // one.
  if (result != OpenResult::Completed) return IncompleteRunStatus(result, console);
  const Analysis& now = run.analysis();
  // The stamps are read with the saved file but kept outside the analysis, so the comparison
  // reaches them through this callback.
  const report::ProjectChanges changes = report::CompareWithSaved(
      saved, now, [&](int32_t s, int32_t n) { return stamps.Changed(now, s, n); });
  if (r.format == ChangesFormat::Json) return WriteJson(run, r, changes, console);
  return WriteReport(run, r, changes, console);
}

}  // namespace vexilo::cli
