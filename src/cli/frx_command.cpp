// The frx command: the lines are the inspector's, bytes as the sources hold them; owners need
// the project's controls, so --project runs phase 1 on it first.
#include "cli/frx_command.h"

#include <memory>
#include <ostream>

#include "cli/command_analysis.h"
#include "tools/frx_inspection.h"
#include "tools/project_icon.h"

namespace vexilo::cli {
namespace {

// Lists the items of one resource file and, on request, writes each of them to a directory. The
// arguments become a request; a project, when named, is opened to phase 1 so that the inspection
// can name the owners, and without one the inspection runs with no analysis. The lines are printed
// before extraction starts, so a failed write still leaves the full listing on standard output.
struct FrxRequest {
  std::string project;
  std::string extractDir;
  std::string file;
};

// Takes the two path options in any order around the one resource file. It returns false at the
// first problem, with r perhaps half filled.
bool ParseFrxArgs(const std::vector<std::string>& args, FrxRequest* r, std::string* problem) {
  for (std::size_t i = 1; i < args.size(); ++i) {
    const std::string& arg = args[i];
    // Both options take a non-empty path and differ only in the field they fill. When one is
    // repeated, the last path wins.
    if (arg == "--project" || arg == "--extract") {
      if (i + 1 >= args.size() || args[i + 1].empty()) {
        *problem = arg + " takes a path";
        return false;
      }
      (arg == "--project" ? r->project : r->extractDir) = args[++i];
    } else if (arg.size() > 1 && arg[0] == '-') {
      *problem = "unknown option '" + arg + "' for frx";
      return false;
    } else if (!r->file.empty()) {
      *problem = "frx takes exactly one resource file";
      return false;
    } else {
      // A lone "-" also lands here as a file name, because the option test above asks for more
      // than one character.
      r->file = arg;
    }
  }
  if (r->file.empty()) {
    *problem = "frx takes exactly one resource file";
    return false;
  }
  return true;
}

// Each item as DIR/N.ext by its kind; false after the message of the first that failed.
bool ExtractItems(const platform::HostFiles& files, const tools::FrxInspection& inspection,
                  const std::string& dir, EngineHost& host) {
  // dir must not be empty, as back() on an empty string is undefined; RunFrxCommand calls this
  // only when --extract gave a path. The slash is added only if missing, so "out" and "out/" name
  // the same files.
  std::string base = dir;
  if (base.back() != '/') base += '/';
  // Files are numbered from 1 in the order of the items: the first item, if its extension is
  // "bmp", becomes DIR/1.bmp.
  for (std::size_t k = 0; k < inspection.items.size(); ++k) {
    const tools::FrxItem& item = inspection.items[k];
    const std::string path =
        base + std::to_string(k + 1) + "." + tools::FrxItemExtension(item.kind);
    std::string error;
    // The first failure ends the loop. Items written before it stay in the directory.
    if (!files.WriteFileReplacing(path, item.data, &error)) {
      Message message;
      message.text = "Cannot write file '" + files.ShownPath(path) + "'";
      message.title = error;
      message.icon = MessageIcon::Exclamation;
      host.ShowMessage(message);
      return false;
    }
  }
  return true;
}

}  // namespace

std::string FrxUsage() {
  return "  frx [--project PROJECT] [--extract DIR] FILE.FRX\n"
         "                    List the items of a form's resource file as the FRX inspector\n"
         "                    does: number, owning control and property, picture kind, size.\n"
         "                    --project names the owners from that project's controls.\n"
         "                    --extract writes each item to DIR as N.bmp, N.ico, N.wmf or\n"
         "                    N.bin by its kind.\n";
}

int RunFrxCommand(const std::vector<std::string>& args, const Console& console) {
  FrxRequest request;
  std::string problem;
  if (!ParseFrxArgs(args, &request, &problem)) {
    console.err << "vexilo-cli: " << problem << "\n";
    return kExitUsage;
  }
  AnalysisOptions options;
  options.quiet = true;
  // Names of owners need only the project's controls, which phase 1 supplies, so the later phases
  // are not run.
  options.depth = RunDepth::PhaseOne;
  // Built even when no project is given, because the file access and the message host used below
  // come from it.
  CommandAnalysis run(console, options);
  if (!request.project.empty()) {
    const OpenResult result = run.Open(request.project);
    if (result != OpenResult::Completed) return IncompleteRunStatus(result, console);
  }

  tools::FrxInspection inspection;
  std::string error;
  // Null tells the inspection that there is no project to name owners from. Otherwise the pointer
  // refers into run, which lives to the end of this function.
  const Analysis* owners = request.project.empty() ? nullptr : &run.analysis();
  if (!tools::InspectFrxFile(run.files(), owners, request.file, &inspection, &error)) {
    run.host().ShowMessage(tools::CannotReadMessage(run.files().ShownPath(request.file), error));
    return kExitFailed;
  }
  for (const std::string& line : inspection.lines) console.out << line << "\n";
  if (!request.extractDir.empty() &&
      !ExtractItems(run.files(), inspection, request.extractDir, run.host()))
    return kExitFailed;
  return kExitOk;
}

}  // namespace vexilo::cli
