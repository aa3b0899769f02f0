// The report command: options that mirror the window's dialogs and selections.
#include "cli/report_command.h"

#include <ostream>

#include "cli/console_host.h"
#include "engine/analysis.h"
#include "engine/analysis_driver.h"
#include "engine/query/tables.h"
#include "engine/path_utils.h"
#include "engine/text_utils.h"
#include "persist/analysis_file_reader.h"
#include "report/call_tree_report.h"
#include "report/display_sink.h"
#include "report/file_list_report.h"
#include "report/file_report.h"
#include "report/local_definitions_report.h"
#include "report/printer_sink.h"
#include "report/problem_report.h"
#include "report/procedure_list_report.h"
#include "report/procedure_report.h"
#include "platform/program_launcher.h"
#include "report/report_output.h"
#include "report/summary_report.h"
#include "report/variables_report.h"

namespace vexilo::cli {

const char* const kReportUsage =
    "  report NAME [OPTIONS] PROJECT\n"
    "                    Analyse and write one report. NAME: files, procedures, vars,\n"
    "                    local-definitions, file, procedure, calltree, problems, summary.\n"
    "                    files: --by-type, --details. procedures: --used, --unused,\n"
    "                    --no-comments, --no-callers, --no-calls. vars: --by-file.\n"
    "                    file: --file NAME. procedure: --procedure NAME [--file NAME].\n"
    "                    calltree: all procedures, or --file NAME, or --procedure NAME.\n"
    "                    Output: standard output as a text file gets it, or\n"
    "                    --output FILE [--format text|rtf|write] (text and RTF appended,\n"
    "                    Write replaced), --editor (then open FILE in the associated\n"
    "                    editor), --debug (the debug channel, standard error).\n";

namespace {

struct ReportRequest {
  std::string name;
  std::string project;
  std::string fileName, procName;
  std::string output;
  report::OutputFormat format = report::OutputFormat::Text;
  bool formatGiven = false, editor = false, debug = false;
  bool byType = false, details = false, used = false, unused = false;
  bool noComments = false, noCallers = false, noCalls = false, byFile = false;
};

bool IsReportName(const std::string& name) {
  for (const char* known : {"files", "procedures", "vars", "local-definitions", "file", "procedure",
                            "calltree", "problems", "summary"})
    if (name == known) return true;
  return false;
}

bool ParseReportArgs(const std::vector<std::string>& args, ReportRequest* r, std::string* problem) {
  if (args.size() < 2 || !IsReportName(args[1])) {
    *problem = args.size() < 2 ? "report needs a report name" : "unknown report '" + args[1] + "'";
    return false;
  }
  r->name = args[1];
  const std::pair<const char*, bool ReportRequest::*> flags[] = {
      {"--by-type", &ReportRequest::byType},
      {"--details", &ReportRequest::details},
      {"--used", &ReportRequest::used},
      {"--unused", &ReportRequest::unused},
      {"--no-comments", &ReportRequest::noComments},
      {"--no-callers", &ReportRequest::noCallers},
      {"--no-calls", &ReportRequest::noCalls},
      {"--by-file", &ReportRequest::byFile},
      {"--editor", &ReportRequest::editor},
      {"--debug", &ReportRequest::debug}};
  for (std::size_t i = 2; i < args.size(); ++i) {
    const std::string& arg = args[i];
    bool matched = false;
    for (const auto& [flag, member] : flags)
      if (arg == flag) r->*member = matched = true;
    if (matched) continue;
    const bool takesValue =
        arg == "--file" || arg == "--procedure" || arg == "--output" || arg == "--format";
    if (takesValue) {
      if (i + 1 >= args.size()) {
        *problem = arg + " needs a value";
        return false;
      }
      const std::string& value = args[++i];
      if (arg == "--file") r->fileName = value;
      if (arg == "--procedure") r->procName = value;
      if (arg == "--output") r->output = value;
      if (arg == "--format") {
        r->formatGiven = true;
        if (value == "text")
          r->format = report::OutputFormat::Text;
        else if (value == "rtf")
          r->format = report::OutputFormat::Rtf;
        else if (value == "write")
          r->format = report::OutputFormat::Write;
        else {
          *problem = "--format takes text, rtf or write";
          return false;
        }
      }
    } else if (arg.size() > 1 && arg[0] == '-') {
      *problem = "unknown option '" + arg + "' for report";
      return false;
    } else if (!r->project.empty()) {
      *problem = "report takes exactly one project path";
      return false;
    } else {
      r->project = arg;
    }
  }
  if (r->project.empty())
    *problem = "report takes exactly one project path";
  else if ((r->formatGiven || r->editor) && r->output.empty())
    *problem = "--format and --editor need --output FILE";
  else if (r->name == "file" && r->fileName.empty())
    *problem = "report file needs --file NAME";
  else if (r->name == "procedure" && r->procName.empty())
    *problem = "report procedure needs --procedure NAME";
  return problem->empty();
}

// The console has no display window: a report that ends up there (after a failed output
// file) is printed on standard output.
class ConsoleDisplay : public report::DisplaySink {
 public:
  explicit ConsoleDisplay(std::ostream& out) : out_(out) {}
  void Show(int, const std::string&, uint32_t, const std::string& text) override { out_ << text; }

 private:
  std::ostream& out_;
};

report::ReportResult WriteReport(report::ReportWriter& out, const Analysis& a,
                                 const ReportRequest& r, int32_t fileIdx, int32_t procIdx) {
  using namespace report;
  if (r.name == "files") {
    FileListReport(out, a, {r.byType ? FileListOrder::ByType : FileListOrder::ByName, r.details});
  } else if (r.name == "procedures") {
    ProcedureListOptions options;
    options.usedProcs = r.used || !r.unused;
    options.unusedProcs = r.unused || !r.used;
    options.comments = !r.noComments;
    options.callingProcs = !r.noCallers;
    options.calledProcs = !r.noCalls;
    return ProcedureListReport(out, a, options);
  } else if (r.name == "vars") {
    VariablesOptions options;
    options.listType = r.byFile ? VarsListType::AllByFile : VarsListType::GlobalsByName;
    return VariablesReport(out, a, options);
  } else if (r.name == "local-definitions") {
    LocalDefinitionsReport(out, a);
  } else if (r.name == "file") {
    return FileDetailsReport(out, a, fileIdx);
  } else if (r.name == "procedure") {
    return ProcedureDetailsReport(out, a, procIdx);
  } else if (r.name == "calltree") {
    if (procIdx != 0) return ProcTreeReport(out, a, procIdx);
    if (fileIdx != 0) return FileProcsTreeReport(out, a, fileIdx);
    AllProcsTreeReport(out, a);
  } else if (r.name == "problems") {
    ProblemReport(out, a);
  } else if (r.name == "summary") {
    SummaryReport(out, a);
  }
  return ReportResult{};
}

}  // namespace

int RunReportCommand(const std::vector<std::string>& args, const Console& console) {
  ReportRequest r;
  std::string problem;
  if (!ParseReportArgs(args, &r, &problem)) {
    console.err << "vexilo-cli: " << problem << "\n";
    return kExitUsage;
  }
  ConsoleHost host(console.err);
  host.SetStopFlag(console.stop);
  const platform::HostFiles files(platform::HostEnvironment::FromProcess());
  Analysis analysis(host, files);
  host.Attach(&analysis);
  const OpenResult result = OpenProject(analysis, r.project, persist::OpenSavedAnalysis);
  if (result == OpenResult::NotOpened) return kExitFailed;
  if (result == OpenResult::Stopped) {
    console.err << "vexilo-cli: User Break\n";
    return kExitStopped;
  }
  int32_t fileIdx = 0, procIdx = 0;
  if (!r.fileName.empty() && (fileIdx = query::FileNamed(analysis, r.fileName)) == 0) {
    console.err << "vexilo-cli: no file '" << r.fileName << "' in the project\n";
    return kExitFailed;
  }
  if (!r.procName.empty() && (procIdx = query::ProcNamed(analysis, r.procName, fileIdx)) == 0) {
    console.err << "vexilo-cli: no procedure '" << r.procName << "' in the project\n";
    return kExitFailed;
  }

  ConsoleDisplay display(console.out);
  report::NullPrinterSink printer;
  platform::ProgramLauncher launcher(files.environment().searchPath);
  launcher.SetWhileWaiting([&host] { host.Yield(); });
  report::ReportOutput output(host, files, display, printer, launcher, console.err);
  if (r.debug) {
    output.SetDestination(report::OutputDestination::Debug);
  } else {
    output.SetFormat(r.format);
    output.SetDestination(r.editor ? report::OutputDestination::Editor
                                   : report::OutputDestination::File);
    if (r.output.empty())
      output.SetStandardOutput(&console.out);
    else
      output.SetOutFileName(r.output);
  }
  const report::ReportResult written = WriteReport(output, analysis, r, fileIdx, procIdx);
  if (!written.ok) {
    console.err << "vexilo-cli: "
                << (written.message.empty() ? "nothing selected for this report" : written.message)
                << "\n";
    return kExitFailed;
  }
  return kExitOk;
}

}  // namespace vexilo::cli
