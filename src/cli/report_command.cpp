// The report command: options that mirror the window's dialogs and selections.
#include "cli/report_command.h"

#include <ostream>

#include "cli/command_analysis.h"
#include "cli/report_table.h"
#include "engine/path_utils.h"
#include "engine/query/tables.h"
#include "engine/text_utils.h"
#include "platform/program_launcher.h"
#include "report/display_sink.h"
#include "report/printer_sink.h"
#include "report/report_output.h"

namespace vexilo::cli {

namespace {

// Every report takes the output switches and value options.
constexpr ReportSwitch kOutputSwitches[] = {{"--editor", &ReportRequest::editor},
                                            {"--debug", &ReportRequest::debug}};
// Accepted by every report, whether or not its writer reads the field. "--format" is missing
// because its word must be turned into an enum value, which ParseArgument does through SetFormat.
constexpr ReportValueOption kValueOptions[] = {
    kFileOption, kProcedureOption, {"--output", &ReportRequest::output}};

// Tries the output switches first, then the switches of all report kinds, not just those of the
// report being run. The pointer refers to static data, so it stays valid; null means that the word
// is no switch.
const ReportSwitch* FindSwitch(std::string_view arg) {
  for (const ReportSwitch& s : kOutputSwitches)
    if (arg == s.flag) return &s;
  return FindReportSwitch(arg);
}

// Null for "--format" too, a case ParseArgument relies on to tell it from the plain string
// options.
const ReportValueOption* FindValueOption(std::string_view arg) {
  for (const ReportValueOption& option : kValueOptions)
    if (arg == option.flag) return &option;
  return nullptr;
}

// formatGiven is kept apart from the format itself so that ParseReportArgs can tell an explicit
// "--format text" from the default and ask for --output.
bool SetFormat(const std::string& value, ReportRequest* r, std::string* problem) {
  r->formatGiven = true;
  if (value == "text") {
    r->format = report::OutputFormat::Text;
  } else if (value == "rtf") {
    r->format = report::OutputFormat::Rtf;
  } else if (value == "write") {
    r->format = report::OutputFormat::Write;
  } else {
    *problem = "--format takes text, rtf or write";
    return false;
  }
  return true;
}

// A number of 0 or more in decimal digits.
bool ParseCount(const std::string& text, int64_t* value) {
  // At most 12 digits keeps n below 10^12, so the sum cannot overflow int64_t. It also leaves room
  // for the shift by 20 bits that turns --max-size into bytes: 999999999999 << 20 is about 1.05 *
  // 10^18, under the limit of about 9.2 * 10^18.
  if (text.empty() || text.size() > 12) return false;
  int64_t n = 0;
  for (const char c : text) {
    // Signs, blanks and points are refused as well, so "-1" and "1.5" are not numbers here. *value
    // is written only after the whole text has passed, which leaves the default in place on
    // failure.
    if (c < '0' || c > '9') return false;
    n = n * 10 + (c - '0');
  }
  *value = n;
  return true;
}

// The option or project path at args[*i]; *i moves past the value an option takes.
bool ParseArgument(const std::vector<std::string>& args, std::size_t* i, ReportRequest* r,
                   std::string* problem) {
  const std::string& arg = args[*i];
  if (const ReportSwitch* s = FindSwitch(arg)) {
    // The table holds pointers to members of ReportRequest, so a new switch needs a field and a
    // table entry but no code here.
    r->*s->field = true;
    return true;
  }
  if (const ReportNumberOption* number = FindReportNumberOption(arg)) {
    // The bounds test comes first so that args[*i + 1] is never read past the end.
    if (*i + 1 >= args.size() || !ParseCount(args[*i + 1], &(r->*number->field))) {
      *problem = arg + " takes a number (0 for none)";
      return false;
    }
    ++*i;
    return true;
  }
  const ReportValueOption* option = FindValueOption(arg);
  if (option != nullptr || arg == "--format") {
    if (*i + 1 >= args.size()) {
      *problem = arg + " needs a value";
      return false;
    }
    // The next word is taken as it stands, even if it begins with a dash. In "--output --debug P"
    // the file is thus called "--debug".
    const std::string& value = args[++*i];
    if (option == nullptr) return SetFormat(value, r, problem);
    r->*option->field = value;
    return true;
  }
  // A lone "-" is not treated as an option and goes on to be the project path.
  if (arg.size() > 1 && arg[0] == '-') {
    *problem = "unknown option '" + arg + "' for report";
    return false;
  }
  if (!r->project.empty()) {
    *problem = "report takes exactly one project path";
    return false;
  }
  r->project = arg;
  return true;
}

// The report's name must come straight after "report"; options and the project may follow in any
// order. Each word goes through ParseArgument, and the combinations are checked once everything
// has been read.
bool ParseReportArgs(const std::vector<std::string>& args, ReportRequest* r, std::string* problem) {
  const ReportKind* kind = args.size() < 2 ? nullptr : FindReport(args[1]);
  if (kind == nullptr) {
    *problem = args.size() < 2 ? "report needs a report name" : "unknown report '" + args[1] + "'";
    return false;
  }
  r->name = args[1];
  for (std::size_t i = 2; i < args.size(); ++i)
    if (!ParseArgument(args, &i, r, problem)) return false;
  // Only the first problem is told. The kind's own refusal comes last and returns an empty string
  // when it has no objection, so the final test of problem covers it as well.
  if (r->project.empty())
    *problem = "report takes exactly one project path";
  else if ((r->formatGiven || r->editor) && r->output.empty())
    *problem = "--format and --editor need --output FILE";
  else if (kind->required != nullptr && (r->*kind->required->field).empty())
    *problem = "report " + r->name + " needs " + kind->required->flag + " NAME";
  else if (kind->refusal != nullptr)
    *problem = kind->refusal(*r);
  return problem->empty();
}

// The console has no display window, and a report never falls back to one: an output file
// that cannot be opened fails the command instead.
class NoDisplay : public report::DisplaySink {
 public:
  // Does nothing on purpose: the sink exists because ReportOutput has to be given one.
  void Show(int, const std::string&, uint32_t, const std::string&) override {}
};

}  // namespace

// Parses, analyses, resolves the names to indexes, sets up one output and lets the kind's writer
// fill it. Success needs both a good result from the writer and an output that was written whole.
int RunReportCommand(const std::vector<std::string>& args, const Console& console) {
  ReportRequest r;
  std::string problem;
  if (!ParseReportArgs(args, &r, &problem)) {
    console.err << "vexilo-cli: " << problem << "\n";
    return kExitUsage;
  }
  CommandAnalysis run(console, AnalysisOptions());
  const OpenResult result = run.Open(r.project);
  if (result != OpenResult::Completed) return IncompleteRunStatus(result, console);
  const Analysis& analysis = run.analysis();
  ReportSelection selection;
  // The assignment inside the test is meant: 0 is the index for "not found". The file comes first
  // because its index is passed to the procedure lookup below.
  if (!r.fileName.empty() && (selection.fileIdx = query::FileNamed(analysis, r.fileName)) == 0) {
    console.err << "vexilo-cli: no file '" << r.fileName << "' in the project\n";
    return kExitFailed;
  }
  if (!r.procName.empty() &&
      (selection.procIdx = query::ProcNamed(analysis, r.procName, selection.fileIdx)) == 0) {
    console.err << "vexilo-cli: no procedure '" << r.procName << "' in the project\n";
    return kExitFailed;
  }

  // The sinks and the launcher are declared before output, so they are destroyed after it. Keep
  // this order, since output is constructed from them.
  NoDisplay display;
  report::NullPrinterSink printer;
  platform::ProgramLauncher launcher(run.files().environment().searchPath);
  // Lets the host go on working while the launcher waits for a program. The lambda holds run by
  // reference, which is sound as run is declared earlier and so outlives the launcher.
  launcher.SetWhileWaiting([&run] { run.host().Yield(); });
  report::ReportOutput output(run.host(), run.files(), display, printer, launcher, console.err);
  output.SetRedirectToDisplay(false);
  // --debug wins over the other output options: with it, neither the format nor the file name is
  // handed to output.
  if (r.debug) {
    output.SetDestination(report::OutputDestination::Debug);
  } else {
    output.SetFormat(r.format);
    output.SetDestination(r.editor ? report::OutputDestination::Editor
                                   : report::OutputDestination::File);
    // Only the plain case gets here without a file name, because the parser refuses --format and
    // --editor when --output is missing.
    if (r.output.empty())
      output.SetStandardOutput(&console.out);
    else
      output.SetOutFileName(r.output);
  }
  // FindReport cannot return null here, as the parser has already found this name in the same
  // table.
  const report::ReportResult written = FindReport(r.name)->write(output, analysis, r, selection);
  if (!written.ok) {
    console.err << "vexilo-cli: "
                << (written.message.empty() ? "nothing selected for this report" : written.message)
                << "\n";
    return kExitFailed;
  }
  // The engine has given the message (a refusal naming the path left untouched, a notice, or
  // the out-of-string-space box).
  if (!output.writeStatus().whole || output.outputRefused()) return kExitFailed;
  return kExitOk;
}

}  // namespace vexilo::cli
