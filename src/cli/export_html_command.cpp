// The HTML export: a complete analysis, then the site, with the counters as the summary of
// the analyze command gives them.
#include "cli/export_html_command.h"

#include <sstream>

#include "cli/command_analysis.h"
#include "cli/command_args.h"
#include "exports/graph_pictures.h"
#include "exports/site_writer.h"
#include "platform/source_code_page.h"

namespace vexilo::cli {
namespace {

// Turns a command line into a browsable site: the arguments are parsed into a request, the project
// is analysed quietly, and the site writer gets the analysis together with the counters and graph
// pictures made from it. The counters are read back from the printed summary, so they can be taken
// only once the run has completed. Usage errors return before the analysis starts. A failed write
// ends the command, while problems the writer passed over are only listed.
struct ExportHtmlRequest {
  std::string output;
  std::string project;
  int codePage = platform::kDefaultCodePage;
};

// Stops at the first problem and leaves its text in problem; r may then be partly filled and must
// not be used.
bool ParseExportHtmlArgs(const std::vector<std::string>& args, ExportHtmlRequest* r,
                         std::string* problem) {
  for (std::size_t i = 1; i < args.size(); ++i) {
    const std::string& arg = args[i];
    if (arg == "--output") {
      // An empty word is refused like a missing one, since an empty output is what the check after
      // the loop reads as "not given".
      if (i + 1 >= args.size() || args[i + 1].empty()) {
        *problem = "--output takes a directory";
        return false;
      }
      r->output = args[++i];
    } else if (arg == "--code-page") {
      // Writes straight into the request, whose initial value is the default code page, so leaving
      // the option out needs no further handling.
      if (!TakeCodePage(args, &i, &r->codePage, problem)) return false;
    } else if (!TakeProjectWord(arg, "export html", &r->project, problem)) {
      return false;
    }
  }
  if (r->output.empty()) {
    *problem = "export html needs --output DIR";
    return false;
  }
  if (r->project.empty()) {
    *problem = OneProjectPathProblem("export html");
    return false;
  }
  return true;
}

// The summary's "Label: value" lines, without its last line ("Ready!").
std::vector<exports::SiteCounter> CountersOf(const ConsoleHost& host) {
  // The summary is printed into a string and split again, so the site shows the same labels and
  // values as the console. A change to the printed "Label: value" form changes the counters too.
  std::ostringstream summary;
  host.PrintSummary(summary, true);
  std::vector<exports::SiteCounter> counters;
  std::istringstream lines(summary.str());
  for (std::string line; std::getline(lines, line);) {
    // Splits at the first colon and blank: "Files: 12" gives the label "Files" and the value "12",
    // and any later colon stays in the value. A line without the pair is skipped, which is how the
    // closing line drops out.
    const std::size_t colon = line.find(": ");
    if (colon != std::string::npos)
      counters.push_back({line.substr(0, colon), line.substr(colon + 2)});
  }
  return counters;
}

}  // namespace

std::string ExportHtmlUsage() {
  return "  export html --output DIR [--code-page N] PROJECT\n"
         "                    Analyse and write a browsable site into DIR: index.html with\n"
         "                    the project, its files, problem report and summary, a page per\n"
         "                    Basic text file with every linked name a link, the variables\n"
         "                    and constants, and the call trees. --code-page N decodes the\n"
         "                    sources as dump does.\n";
}

int RunExportHtml(const std::vector<std::string>& args, const Console& console) {
  ExportHtmlRequest request;
  std::string problem;
  if (!ParseExportHtmlArgs(args, &request, &problem)) {
    console.err << "vexilo-cli: " << problem << "\n";
    return kExitUsage;
  }
  AnalysisOptions options;
  options.quiet = true;
  CommandAnalysis run(console, options);
  const OpenResult result = run.Open(request.project);
  if (result != OpenResult::Completed) return IncompleteRunStatus(result, console);
  exports::SiteOptions site;
  site.codePage = request.codePage;
  site.counters = CountersOf(run.host());
  site.pictures = exports::GraphPictures(run.analysis(), request.codePage);
  exports::SiteResult written;
  std::string error;
  if (!exports::WriteSite(run.analysis(), request.output, site, &written, &error)) {
    console.err << "vexilo-cli: " << error << "\n";
    return kExitFailed;
  }
  // These did not stop the site from being written, so they go to the error stream and the status
  // stays kExitOk.
  for (const std::string& passed : written.problems)
    console.err << "vexilo-cli: " << passed << "\n";
  console.out << "Wrote " << written.pages << " pages to " << request.output << "\n";
  return kExitOk;
}

}  // namespace vexilo::cli
