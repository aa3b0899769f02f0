// The constants command: the window's file choice by name or by its preselection, the
// header's date in the C library's format, and the module on standard output or in a file.
#include "cli/constants_command.h"

#include <ctime>
#include <ostream>

#include "cli/command_analysis.h"
#include "cli/command_args.h"
#include "engine/query/tables.h"
#include "engine/text_utils.h"
#include "tools/constants_module.h"

namespace vexilo::cli {
namespace {

struct ConstantsRequest {
  std::string fileName;  // empty: the preselection
  bool commentOut = false;
  std::string output;  // empty: standard output
  std::string project;
};

bool ParseConstantsArgs(const std::vector<std::string>& args, ConstantsRequest* r,
                        std::string* problem) {
  for (std::size_t i = 1; i < args.size(); ++i) {
    const std::string& arg = args[i];
    if (arg == "--comment-out") {
      r->commentOut = true;
    } else if (arg == "--file" || arg == "--output") {
      if (!TakeOptionValue(args, &i, arg == "--file" ? &r->fileName : &r->output, problem))
        return false;
    } else if (!TakeProjectWord(arg, "constants", &r->project, problem)) {
      return false;
    }
  }
  if (r->project.empty()) *problem = OneProjectPathProblem("constants");
  return problem->empty();
}

// The file to generate from: the offered file of that name (letter case ignored), else the
// one the window chooses first; 0, with the message said, when there is none.
int32_t ChosenSource(const Analysis& a, const std::string& fileName, ConsoleHost& host,
                     const Console& console) {
  const std::vector<tools::ModuleSource> sources = tools::ModuleSources(a);
  if (fileName.empty()) {
    const int preselected = tools::PreselectedSource(sources);
    if (preselected >= 0) return sources[static_cast<std::size_t>(preselected)].fileIdx;
    host.ShowMessage(Message{tools::kPickSourceFileMessage, MessageIcon::Exclamation});
    return 0;
  }
  for (const tools::ModuleSource& source : sources)
    if (EqualsIgnoreCase(source.name, fileName)) return source.fileIdx;
  console.err << "vexilo-cli: "
              << (query::FileNamed(a, fileName) != 0
                      ? "'" + fileName + "' is no Basic file saved as text"
                      : "no file '" + fileName + "' in the project")
              << "\n";
  return 0;
}

}  // namespace

int RunConstantsCommand(const std::vector<std::string>& args, const Console& console) {
  ConstantsRequest r;
  std::string problem;
  if (!ParseConstantsArgs(args, &r, &problem)) {
    console.err << "vexilo-cli: " << problem << "\n";
    return kExitUsage;
  }
  CommandAnalysis run(console, AnalysisOptions());
  const OpenResult result = run.Open(r.project);
  if (result != OpenResult::Completed) return IncompleteRunStatus(result, console);
  const Analysis& a = run.analysis();
  const int32_t fileIdx = ChosenSource(a, r.fileName, run.host(), console);
  if (fileIdx == 0) return kExitFailed;
  const auto unused =
      r.commentOut ? tools::UnusedDeclarations::CommentOut : tools::UnusedDeclarations::Remove;
  const std::string date = LocalTimeText(std::time(nullptr), "%x");
  if (r.output.empty()) {
    console.out << tools::ConstantsModuleText(a, fileIdx, unused, date);
    return kExitOk;
  }
  std::string error;
  if (!tools::WriteConstantsModule(a, fileIdx, unused, date, r.output, &error)) {
    run.host().ShowMessage(
        Message{run.files().ShownPath(r.output) + ": " + error, MessageIcon::Exclamation});
    return kExitFailed;
  }
  Message done{tools::ModuleGeneratedMessage(query::FileNameOf(a, fileIdx), r.output),
               MessageIcon::Information};
  done.title = tools::kModuleGeneratedTitle;
  run.host().ShowMessage(done);
  return kExitOk;
}

}  // namespace vexilo::cli
